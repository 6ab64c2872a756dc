#include "engine/content/type_registry.h"

#include <algorithm>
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
    if (!Types().emplace(name, factory).second)
        Log::Error(std::string("ComponentRegistry: \"") + name + "\" is registered twice");
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Types().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, f] : Types()) out.push_back(n);
    return out;
}

}  // namespace engine
