/*
 * Switches one authored object on and off and reads the lit state back from it; without that
 * object the calls do nothing and the pointer reads unlit.
 */
#include "game/store/page_pointer.h"

#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(PagePointer);

void PagePointer::Visit(engine::FieldVisitor& v) {
    v.Field("_on", _on);
}

void PagePointer::Enable() {
    if (engine::SceneObject* on = _on.Get()) on->SetActive(true);
}

void PagePointer::Disable() {
    if (engine::SceneObject* on = _on.Get()) on->SetActive(false);
}

bool PagePointer::IsActive() const {
    const engine::SceneObject* on = _on.Get();
    return on && on->ActiveSelf();
}

}  // namespace kelvane
