/*
 * Places a random clone of a listed template in the scene and gives it the spawner's position.
 * SpawnObject draws the template and takes the parent from SpawnTransform, which falls back on a
 * scene search when no place is set. Init only reports a bad list; SpawnObject makes its own
 * checks and does not need it.
 */
#include "game/gameplay/object_spawner.h"

#include <cstring>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/gameplay/spawn_object_base.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ObjectSpawner);

namespace {
// The board's place in the game scene is marked by a component of this content name.
constexpr const char* kLevelPlaceType = "LevelPlace";

// The walk goes on after a match, so the test on found makes the remaining calls return at once
// and keeps the first match.
engine::SceneObject* FindLevelPlace() {
    engine::SceneObject* found = nullptr;
    engine::World::ForEachObject([&](engine::SceneObject& o) {
        if (found || !o.ActiveInHierarchy()) return;
        for (const auto& c : o.Components())
            if (c->Alive() && c->Enabled() && std::strcmp(c->TypeName(), kLevelPlaceType) == 0) {
                found = &o;
                return;
            }
    });
    return found;
}
}  // namespace

void ObjectSpawner::Visit(engine::FieldVisitor& v) {
    v.Field("_objects", _objects);
    v.Field("_spawnTransform", _spawnTransform);
}

void ObjectSpawner::SetSpawnTransform(engine::SceneObject* place) { _spawnTransform.Reset(place); }

SpawnObjectBase* ObjectSpawner::SpawnObject() {
    if (_objects.empty()) {
        engine::Log::Error("ObjectSpawner on " + Name() + " has no templates to spawn");
        return nullptr;
    }
    // The list size is the exclusive end of the draw: three templates give index 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(_objects.size()));
    engine::SceneObject* prototype = _objects[static_cast<std::size_t>(index)].Prototype();
    if (!prototype) return nullptr;
    engine::SceneObject* clone = engine::Instantiate(prototype, SpawnTransform(), true);
    if (!clone) return nullptr;
    clone->SetName("original");
    clone->GetTransform().SetPosition(GetTransform().Position());
    return clone->GetComponent<SpawnObjectBase>();
}

void ObjectSpawner::Init() {
    if (!IsValid()) engine::Log::Error("Can't start spawning. Some params are invalid");
}

bool ObjectSpawner::IsValid() const {
    if (_objects.empty()) return false;
    for (const auto& t : _objects)
        if (!t.Get()) return false;
    return true;
}

engine::Transform* ObjectSpawner::SpawnTransform() {
    // A search that finds nothing leaves the reference empty, so the next spawn searches again.
    if (!_spawnTransform) _spawnTransform.Reset(FindLevelPlace());
    return _spawnTransform ? &_spawnTransform->GetTransform() : nullptr;
}

}  // namespace kelvane
