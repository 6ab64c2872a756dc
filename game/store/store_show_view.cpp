/*
 * Activates a referenced object each time this component is enabled; disabling the component does
 * not hide that object again.
 */
#include "game/store/store_show_view.h"

#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StoreShowView);

void StoreShowView::Visit(engine::FieldVisitor& v) {
    v.Field("_view", _view);
}

void StoreShowView::OnEnable() {
    if (engine::SceneObject* view = _view.Get()) view->SetActive(true);
}

}  // namespace kelvane
