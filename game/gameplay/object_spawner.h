#pragma once
// ObjectSpawner: puts one of its templates on the board, at the spawner's position.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace kelvane {

class SpawnObjectBase;

class ObjectSpawner : public engine::Component {
public:
    ENGINE_COMPONENT(ObjectSpawner)

    /// Declares _objects and _spawnTransform.
    void Visit(engine::FieldVisitor& v) override;

    /// Clones a template drawn uniformly from _objects (shared generator) under the spawn
    /// place, keeping its local placement, names it "original" and moves it to the
    /// spawner's world position. nullptr (logged) when the list is empty or the drawn
    /// template does not load.
    SpawnObjectBase* SpawnObject();
    /// Logs "Can't start spawning. Some params are invalid" when the template list is
    /// empty or has a missing entry; changes nothing.
    void Init();

    /// The candidate templates (content paths), in authored order.
    std::vector<engine::TemplateRef<SpawnObjectBase>>& Objects() { return _objects; }
    /// The authored spawn place (may be empty).
    void SetSpawnTransform(engine::SceneObject* place);

private:
    bool IsValid() const;
    /// _spawnTransform, else the first LevelPlace in the loaded scenes (then remembered),
    /// else nullptr (clones go to the top level of the scene).
    engine::Transform* SpawnTransform();

    std::vector<engine::TemplateRef<SpawnObjectBase>> _objects;
    engine::Ref<engine::SceneObject> _spawnTransform;
};

}  // namespace kelvane
