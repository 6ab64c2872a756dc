#pragma once
// Chest.Key: one key indicator of the chest room, showing either its held or its empty look.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane::chest {

class Key : public engine::Component {
public:
    ENGINE_COMPONENT_AS("Chest.Key")

    /// Declares _keyEnabled and _keyDisabled (the objects of the two images).
    void Visit(engine::FieldVisitor& v) override;
    /// Shows the held look for true and the empty look for false; exactly one shows.
    void SetActive(bool value);
    /// True when the held look's object is itself active.
    bool IsActive() const;

private:
    engine::Ref<engine::SceneObject> _keyEnabled;
    engine::Ref<engine::SceneObject> _keyDisabled;
};

}  // namespace kelvane::chest
