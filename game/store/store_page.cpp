/*
 * Reads a store page's content fields and filters its items by their saved lock state.
 */
#include "game/store/store_page.h"

#include "engine/core/scene_object.h"
#include "game/foundation/saves.h"

namespace kelvane {

void StorePage::Visit(engine::FieldVisitor& v) {
    v.Field("_pageType", _pageType);
    v.Field("_items", _items);
    v.Field("_storePage", _storePage);
}

std::vector<IItemSettings*> StorePage::LockedCoinItems() const {
    std::vector<IItemSettings*> out;
    for (const auto& ref : _items) {
        IItemSettings* item = ref.Get();
        // The null test comes first because both later tests go through the item, and a reference
        // may resolve to nothing.
        if (item && item->IsCoinItem() && Saves::StoreItem(*item).IsLocked()) out.push_back(item);
    }
    return out;
}

}  // namespace kelvane
