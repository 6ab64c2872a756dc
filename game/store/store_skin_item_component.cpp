/*
 * Carries out a skin tile's unlock in a fixed order; the selection is written last, after the
 * click listeners have run.
 */
#include "game/store/store_skin_item_component.h"

#include "engine/content/persistent_event.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StoreSkinItemComponent);
ENGINE_REGISTER_METHOD(StoreSkinItemComponent, OnClickedInvoke);

void StoreSkinItemComponent::Unlock() {
    SaveUnlocked();
    PayForUnlock();
    ShowUnlock(true);
    OnClickedInvoke();
    Select();
}

}  // namespace kelvane
