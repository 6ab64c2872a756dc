#include "engine/content/type_registry.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
struct State {
    std::map<std::string, std::unique_ptr<ComponentRegistry::Entry>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentRegistry::Entry*> byType;
};
// Function-local: components register from static initialisers of other files.
State& S() {
    static State s;
    return s;
}
}  // namespace

bool ComponentRegistry::Register(const char* name, Factory factory) {
    State& s = S();
    if (!name || !*name || !factory) {
        Log::Error("component registration without a name or factory");
        return false;
    }
    if (s.byName.count(name)) {
        Log::Error(std::string("component type \"") + name + "\" is registered twice");
        return false;
    }
    s.byName.emplace(name, std::make_unique<Entry>(Entry{name, factory, nullptr}));
    return true;
}

bool ComponentRegistry::Register(const char* name, Factory factory, const std::type_info& type) {
    if (!Register(name, factory)) return false;
    State& s = S();
    Entry* e = s.byName.find(name)->second.get();
    if (s.byType.count(std::type_index(type))) {
        Log::Error(std::string("component type \"") + name + "\" shares its C++ type with \"" +
                   s.byType[std::type_index(type)]->name + "\"");
        return true;
    }
    e->type = &type;
    s.byType.emplace(std::type_index(type), e);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const Entry* e = Find(name);
    return e ? e->create() : nullptr;
}

bool ComponentRegistry::Has(const std::string& name) { return Find(name) != nullptr; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, e] : S().byName) out.push_back(name);
    return out;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    State& s = S();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::FindByType(const std::type_info& type) {
    State& s = S();
    auto it = s.byType.find(std::type_index(type));
    return it == s.byType.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::EntryOf(const Component& c) {
    if (const Entry* e = FindByType(typeid(c))) return e;
    // By name only for types registered without their C++ type: a subclass that inherits
    // its base's TypeName() must not be rebuilt as the base.
    const Entry* e = Find(c.TypeName());
    return e && !e->type ? e : nullptr;
}

std::string ComponentRegistry::NameOf(const Component& c) {
    const Entry* e = EntryOf(c);
    return e ? e->name : std::string(c.TypeName());
}

}  // namespace engine
