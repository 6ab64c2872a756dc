#pragma once
// BallObject: the ball the player guides. Its object carries a Rigidbody2D, a Collider2D and
// a TrailRenderer; its look is a child with a BallSkin.
//
// At creation (Awake) the ball is frozen: the body is taken out of the simulation and the
// trail is switched off, so it hangs still until SetActive(true) releases it. Trigger
// contacts with objects tagged "Key" or "Coin" are reported through OnKeyCollected and
// OnCoinCollected; the ball never removes them itself.
#include "engine/content/type_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/gameplay/i_ball_object.h"
#include "game/gameplay/spawn_object_base.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SceneObject;
class TrailRenderer;
}  // namespace engine

namespace kelvane {

class BallSkin;

class BallObject : public SpawnObjectBase, public IBallObject {
public:
    ENGINE_COMPONENT(BallObject)

    /// Declares _ballSkin and _fxDestroy.
    void Visit(engine::FieldVisitor& v) override;
    /// Finds the body and the collider and freezes the ball.
    void Awake() override;
    /// Reports keys and coins by their tags.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool TriggerEnabled() const override;
    void SetTriggerEnabled(bool value) override;
    bool ColliderEnabled() const override;
    void SetColliderEnabled(bool value) override;
    bool Active() const override { return _active; }
    /// A changed value switches the simulation and the trail (emptied first) to it; the
    /// same value changes nothing.
    void SetActive(bool value) override;
    engine::Vector2 Velocity() const override;
    void SetVelocity(engine::Vector2 value) override;
    engine::Vector2 Size() const override;
    engine::Vector2 Pos() const override;
    void SetPos(engine::Vector2 value) override;

    /// The colour of the skin shown now; white when there is none.
    engine::Color BallColor() const;
    /// Hides the skin, shows the destroy effect in BallColor() and stops the body. Active()
    /// keeps its value.
    void PlayDestroyEffect();

    /// The skin component of the ball (may be empty).
    BallSkin* Skin() const { return _ballSkin.Get(); }

private:
    engine::TrailRenderer* Trail() const;

    engine::Ref<BallSkin> _ballSkin;
    engine::Ref<engine::SceneObject> _fxDestroy;
    engine::Ref<engine::Rigidbody2D> _rigidBody;
    bool _active = false;
    engine::Ref<engine::Collider2D> _collider;
};

}  // namespace kelvane
