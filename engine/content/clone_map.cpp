/*
 * Keeps original and copy pairs in a list sorted by address, so lookups are binary searches.
 */
#include "engine/content/clone_map.h"

#include <algorithm>
#include <functional>

namespace engine {

void CloneMap::Seal() {
    // std::less orders unrelated pointers consistently, which a plain < does not promise. Find
    // must use the same order.
    std::sort(_pairs.begin(), _pairs.end(), [](const auto& a, const auto& b) {
        return std::less<const Object*>()(a.first, b.first);
    });
}

Object* CloneMap::Find(const Object* original) const {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), original, [](const auto& p, const Object* o) {
        return std::less<const Object*>()(p.first, o);
    });
    return it != _pairs.end() && it->first == original ? it->second : nullptr;
}

}  // namespace engine
