#pragma once
// StoreDemo::StoreItemComponent: a plain store tile ("StoreDemo.StoreItemComponent"). Its
// unlock pays (coin items only), saves the item as unlocked and shows the unlock, without
// haptics, selection or a click.
#include "engine/content/type_registry.h"
#include "game/store/store_item_tile.h"

namespace kelvane::StoreDemo {

class StoreItemComponent : public StoreItemTile {
public:
    ENGINE_COMPONENT_AS("StoreDemo.StoreItemComponent")

    /// Pays for a coin item, saves the item as unlocked and shows the unlock.
    void Unlock() override;
};

}  // namespace kelvane::StoreDemo
