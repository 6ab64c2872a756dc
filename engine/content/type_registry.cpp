#include "engine/content/type_registry.h"

#include <map>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::map<std::string, ComponentRegistry::Factory>& Components() {
    static std::map<std::string, ComponentRegistry::Factory> m;
    return m;
}
std::vector<KindRegistry::Entry>& Kinds() {
    static std::vector<KindRegistry::Entry> k;
    return k;
}
}  // namespace

bool ComponentRegistry::Register(const char* name, Factory factory) {
    auto [it, inserted] = Components().emplace(name, factory);
    if (!inserted) Log::Error(std::string("component type registered twice: ") + name);
    return inserted;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Components().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, f] : Components()) out.push_back(n);
    return out;
}

bool KindRegistry::Register(Entry e) {
    Kinds().push_back(std::move(e));
    return true;
}

const KindRegistry::Entry* KindRegistry::Find(const std::type_info& base, const std::string& kind) {
    for (auto& e : Kinds())
        if (*e.base == base && e.name == kind) return &e;
    return nullptr;
}

const KindRegistry::Entry* KindRegistry::FindByType(const std::type_info& base,
                                                    const std::type_info& type) {
    for (auto& e : Kinds())
        if (*e.base == base && *e.type == type) return &e;
    return nullptr;
}

std::vector<const KindRegistry::Entry*> KindRegistry::KindsOf(const std::type_info& base) {
    std::vector<const Entry*> out;
    for (auto& e : Kinds())
        if (*e.base == base) out.push_back(&e);
    return out;
}

}  // namespace engine
