#pragma once
// KeySpawner: the place on a board where a key may appear.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class KeySpawner : public engine::Component {
public:
    ENGINE_COMPONENT(KeySpawner)

    /// Declares _keyObject.
    void Visit(engine::FieldVisitor& v) override;
    /// Clones the key template under this object, keeping its local placement. Returns the
    /// key, or nullptr (logged) when no key template loads.
    engine::SceneObject* SpawnKey();

private:
    engine::TemplateRef<engine::SceneObject> _keyObject;
};

}  // namespace kelvane
