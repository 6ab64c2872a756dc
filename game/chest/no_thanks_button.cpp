/*
 * Turns down further keys by closing the chest room.
 */
#include "game/chest/no_thanks_button.h"

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "game/chest/chest_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(NoThanksButton);
ENGINE_REGISTER_METHOD(NoThanksButton, OnClicked);

void NoThanksButton::Visit(engine::FieldVisitor& v) {
    v.Field("_controller", _controller);
}

void NoThanksButton::OnClicked() {
    // No batch is started here; the controller's OnDisable() does the clearing up, and an unset
    // controller makes the click a no-op.
    if (ChestController* controller = _controller.Get()) controller->Owner().SetActive(false);
}

}  // namespace kelvane
