/*
 * Lets authored content switch off the store object through the registered OnClick; an unset
 * reference turns the click into a no-op.
 */
#include "game/store/close_store_button.h"

#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(CloseStoreButton);
ENGINE_REGISTER_METHOD(CloseStoreButton, OnClick);

void CloseStoreButton::Visit(engine::FieldVisitor& v) {
    v.Field("_store", _store);
}

void CloseStoreButton::OnClick() {
    if (engine::SceneObject* store = _store.Get()) store->SetActive(false);
}

}  // namespace kelvane
