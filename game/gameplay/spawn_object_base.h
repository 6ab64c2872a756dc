#pragma once
// SpawnObjectBase: the contract between an object spawned on a board and the board's Level.
// It reports the keys and coins it touches and its own destruction; it neither counts nor
// removes what it touches.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/gameplay/i_spawn_object.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class SpawnObjectBase : public engine::Component, public ISpawnObject {
public:
    ENGINE_COMPONENT(SpawnObjectBase)

    /// Does nothing here; derived objects may prepare themselves.
    void Init() override {}

    /// Marks the application as quitting, so that the teardown raises no OnDestroyAction.
    void OnApplicationQuit() override;
    /// Raises OnDestroyAction with this object unless the application is quitting.
    void OnDestroy() override;

    /// Raised when this object is destroyed (not while the application quits).
    engine::Event<SpawnObjectBase&> OnDestroyAction;
    /// Raised with the key's object when this object touches a key.
    engine::Event<engine::SceneObject&> OnKeyCollected;
    /// Raised with the coin's object when this object touches a coin.
    engine::Event<engine::SceneObject&> OnCoinCollected;

protected:
    /// Set once the application quits.
    bool _appQuitting = false;
};

}  // namespace kelvane
