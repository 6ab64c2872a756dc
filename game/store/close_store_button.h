#pragma once
// CloseStoreButton: deactivates the store's root object `_store`; the store controller
// then takes the store down. For a store shown outside the panel manager (a managed store
// panel closes with ClosePanelButton, which goes back in the history).
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class CloseStoreButton : public engine::Component {
public:
    ENGINE_COMPONENT(CloseStoreButton)

    /// Declares _store.
    void Visit(engine::FieldVisitor& v) override;

    /// Deactivates `_store` when it is set.
    void OnClick();

private:
    engine::Ref<engine::SceneObject> _store;
};

}  // namespace kelvane
