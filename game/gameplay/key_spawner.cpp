/*
 * Clones a key on request from the template declared in Visit; no earlier key is remembered, so
 * each successful call adds another.
 */
#include "game/gameplay/key_spawner.h"

#include "engine/content/instantiate.h"
#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(KeySpawner);

void KeySpawner::Visit(engine::FieldVisitor& v) { v.Field("_keyObject", _keyObject); }

engine::SceneObject* KeySpawner::SpawnKey() {
    return engine::Instantiate(_keyObject.Prototype(), &GetTransform(), true);
}

}  // namespace kelvane
