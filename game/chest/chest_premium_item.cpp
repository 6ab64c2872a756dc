/*
 * Adds a closed and an opened look to the simple chest and swaps them on opening.
 */
#include "game/chest/chest_premium_item.h"

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ChestPremiumItem);
ENGINE_REGISTER_METHOD(ChestPremiumItem, Clicked);

void ChestPremiumItem::Visit(engine::FieldVisitor& v) {
    // Without the base call the id, cost, picture and closed flag would not be bound.
    ChestItem::Visit(v);
    v.Field("_lockedView", _lockedView);
    v.Field("_unlockedView", _unlockedView);
}

void ChestPremiumItem::Unlock() {
    ChestItem::Unlock();
    // Either look may be unset; the other one still switches.
    if (engine::RectTransform* locked = _lockedView.Get()) locked->Owner().SetActive(false);
    if (engine::RectTransform* unlocked = _unlockedView.Get()) unlocked->Owner().SetActive(true);
}

}  // namespace kelvane
