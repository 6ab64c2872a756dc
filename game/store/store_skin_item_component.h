#pragma once
// StoreSkinItemComponent: the store's tile of a ball skin. Its unlock pays (coin items
// only), saves the item as unlocked, shows the unlock with a heavy haptic, makes the store
// run its selection and selects the skin, so every ball wears it at once.
#include "engine/content/type_registry.h"
#include "game/store/store_item_tile.h"

namespace kelvane {

class StoreSkinItemComponent : public StoreItemTile {
public:
    ENGINE_COMPONENT(StoreSkinItemComponent)

    /// Pays for a coin item, saves the item as unlocked, shows the unlock (heavy haptic
    /// while vibration is on), raises OnItemClicked and selects the skin.
    void Unlock() override;
};

}  // namespace kelvane
