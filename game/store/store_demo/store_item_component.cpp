/*
 * Runs a plain tile's unlock through the base class's steps, saving the unlock before the coins
 * are charged and keeping haptics off.
 */
#include "game/store/store_demo/store_item_component.h"

#include "engine/content/persistent_event.h"

namespace kelvane::StoreDemo {

ENGINE_REGISTER_COMPONENT_AS(StoreItemComponent, "StoreDemo.StoreItemComponent");
ENGINE_REGISTER_METHOD_AS(StoreItemComponent, "StoreDemo.StoreItemComponent", OnClickedInvoke);

void StoreItemComponent::Unlock() {
    SaveUnlocked();
    PayForUnlock();
    ShowUnlock(false);
}

}  // namespace kelvane::StoreDemo
