/*
 * Records which concrete kinds can stand behind a polymorphic base and finds them by name or by
 * runtime type. One vector owns the entries, and two maps point into it, both keyed by base first,
 * so the same kind name can be used under different bases. Entries are not removed, so the
 * pointers handed out stay valid while the registry lives.
 */
#include "engine/content/kind_registry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
struct State {
    std::vector<std::unique_ptr<KindRegistry::Entry>> entries;  // stable addresses
    std::map<std::pair<std::type_index, std::string>, const KindRegistry::Entry*, std::less<>>
        byName;
    std::map<std::pair<std::type_index, std::type_index>, const KindRegistry::Entry*> byType;
};
// Function-local: kinds register from static initialisers of other files.
State& S() {
    static State s;
    return s;
}
}  // namespace

bool KindRegistry::Register(Entry e) {
    State& s = S();
    std::type_index base(*e.base), type(*e.type);
    // Both keys are tested before anything is stored, so a refused kind leaves the registry
    // unchanged.
    if (s.byName.count({base, e.name}) || s.byType.count({base, type})) {
        Log::Error("kind \"" + e.name + "\" is registered twice");
        return false;
    }
    auto owned = std::make_unique<Entry>(std::move(e));
    // Taken before the move, which leaves owned null.
    const Entry* raw = owned.get();
    s.entries.push_back(std::move(owned));
    s.byName.emplace(std::make_pair(base, raw->name), raw);
    s.byType.emplace(std::make_pair(base, type), raw);
    return true;
}

const KindRegistry::Entry* KindRegistry::Find(const std::type_info& base, const std::string& kind) {
    State& s = S();
    auto it = s.byName.find(std::make_pair(std::type_index(base), kind));
    return it == s.byName.end() ? nullptr : it->second;
}

// Matches the exact type: an object of a class derived from a registered kind is not found unless
// that class is registered too.
const KindRegistry::Entry* KindRegistry::FindByType(const std::type_info& base,
                                                    const std::type_info& type) {
    State& s = S();
    auto it = s.byType.find({std::type_index(base), std::type_index(type)});
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const KindRegistry::Entry*> KindRegistry::KindsOf(const std::type_info& base) {
    std::vector<const Entry*> out;
    for (auto& [key, e] : S().byName)
        if (key.first == std::type_index(base)) out.push_back(e);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

}  // namespace engine
