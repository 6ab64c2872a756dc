// Weak stand-ins for the component registry, so these tests link on a tree where the
// content layer's registry is not built yet. The content layer's own definitions replace
// them whenever they are linked in.
#include <map>

#include "engine/content/type_registry.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
    static std::map<std::string, ComponentRegistry::Factory> table;
    return table;
}
}  // namespace

[[gnu::weak]] bool ComponentRegistry::Register(const char* name, Factory factory) {
    return Table().emplace(name, factory).second;
}

[[gnu::weak]] std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

[[gnu::weak]] bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) > 0; }

[[gnu::weak]] std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Table()) out.push_back(name);
    return out;
}

}  // namespace engine
