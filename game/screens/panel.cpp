/*
 * Shows and hides a screen by switching its own object on and off, through routines that contain
 * no wait.
 */
#include "game/screens/panel.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "game/screens/i_destroyable.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Panel);

void Panel::Visit(engine::FieldVisitor& v) {
    v.Field("_id", _id);
}

engine::Routine Panel::Show() {
    Owner().SetActive(true);
    co_return;
}

engine::Routine Panel::Hide() {
    Owner().SetActive(false);
    co_return;
}

engine::SceneObject& Panel::PanelObject() {
    return Owner();
}

// Looked up on each call; no pointer is kept.
IDestroyable* Panel::AsDestroyable() {
    return Owner().GetComponent<IDestroyable>();
}

}  // namespace kelvane
