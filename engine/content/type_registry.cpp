#include "engine/content/type_registry.h"

#include <map>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

namespace {
struct State {
    std::map<std::string, std::unique_ptr<ComponentRegistry::Entry>, std::less<>> byName;
    // The same entries hashed by their names (views of byName's keys): a board names a
    // component type for every component it holds.
    std::unordered_map<std::string_view, const ComponentRegistry::Entry*> byHash;
    std::unordered_map<std::type_index, const ComponentRegistry::Entry*> byType;
};
// Function-local: components register from static initialisers of other files.
State& S() {
    static State s;
    return s;
}
}  // namespace

namespace {
/// Adds the named entry with one look-up of the name; nullptr (logged) when it cannot be.
ComponentRegistry::Entry* Add(const char* name, ComponentRegistry::Factory factory) {
    if (!name || !*name || !factory) {
        Log::Error("component registration without a name or factory");
        return nullptr;
    }
    auto [it, added] = S().byName.try_emplace(name);
    if (!added) {
        Log::Error(std::string("component type \"") + name + "\" is registered twice");
        return nullptr;
    }
    it->second = std::make_unique<ComponentRegistry::Entry>(
        ComponentRegistry::Entry{it->first, factory, nullptr});
    S().byHash.emplace(std::string_view(it->first), it->second.get());
    return it->second.get();
}
}  // namespace

bool ComponentRegistry::Register(const char* name, Factory factory) {
    return Add(name, factory) != nullptr;
}

bool ComponentRegistry::Register(const char* name, Factory factory, const std::type_info& type) {
    Entry* e = Add(name, factory);
    if (!e) return false;
    auto [it, added] = S().byType.emplace(std::type_index(type), e);
    if (!added) {
        Log::Error(std::string("component type \"") + name + "\" shares its C++ type with \"" +
                   it->second->name + "\"");
        return true;
    }
    e->type = &type;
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
    auto it = s.byHash.find(std::string_view(name));
    return it == s.byHash.end() ? nullptr : it->second;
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
