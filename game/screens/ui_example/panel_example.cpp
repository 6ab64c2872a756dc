/*
 * Implements a panel whose routines switch its object on or off and end in their first run, so a
 * caller never waits a frame for them.
 */
#include "game/screens/ui_example/panel_example.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "game/screens/i_destroyable.h"

namespace kelvane::UIExample {

ENGINE_REGISTER_COMPONENT_AS(PanelExample, "UIExample.PanelExample");

void PanelExample::Visit(engine::FieldVisitor& v) {
    v.Field("_id", _id);
}

engine::Routine PanelExample::Show() {
    Owner().SetActive(true);
    co_return;
}

engine::Routine PanelExample::Hide() {
    Owner().SetActive(false);
    co_return;
}

engine::SceneObject& PanelExample::PanelObject() {
    return Owner();
}

IDestroyable* PanelExample::AsDestroyable() {
    // Searches the whole object, so a panel becomes destroyable through its own class or through
    // another component beside it.
    return Owner().GetComponent<IDestroyable>();
}

}  // namespace kelvane::UIExample
