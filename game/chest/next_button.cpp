/*
 * Leaves the chest room through the controller's object.
 */
#include "game/chest/next_button.h"

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "game/chest/chest_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(NextButton);
ENGINE_REGISTER_METHOD(NextButton, OnClicked);

void NextButton::Visit(engine::FieldVisitor& v) {
    v.Field("_controller", _controller);
}

void NextButton::OnClicked() {
    // Deactivation leads to the controller's OnDisable(), which clears the visit's chests; without
    // a controller the click does nothing.
    if (ChestController* controller = _controller.Get()) controller->Owner().SetActive(false);
}

}  // namespace kelvane
