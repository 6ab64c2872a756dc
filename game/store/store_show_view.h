#pragma once
// StoreShowView: shows `_view` whenever its own object is enabled.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class StoreShowView : public engine::Component {
public:
    ENGINE_COMPONENT(StoreShowView)

    /// Declares _view.
    void Visit(engine::FieldVisitor& v) override;
    /// Shows `_view`.
    void OnEnable() override;

private:
    engine::Ref<engine::SceneObject> _view;
};

}  // namespace kelvane
