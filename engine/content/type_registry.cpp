#include "engine/content/type_registry.h"

#include <map>

#include "engine/core/log.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory>& Types() {
    static std::map<std::string, ComponentRegistry::Factory> types;
    return types;
}
}  // namespace

bool ComponentRegistry::Register(const char* name, Factory factory) {
    auto [it, added] = Types().emplace(name, factory);
    if (!added) Log::Error(std::string("component type '") + name + "' is registered twice");
    return added;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return Types().count(name) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Types()) out.push_back(name);
    return out;
}

}  // namespace engine
