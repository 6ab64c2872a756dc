#pragma once
// Trampoline: kicks whatever lands on it straight away from its surface.
//
// When a collision begins on the detector's collider, the other body gets an impulse of
// Coeff() newton-seconds along the first contact point's normal, away from the surface (a
// body of 1 kg changes its velocity by Coeff() m/s), and the animator's "Push" trigger is
// set. With Saves::VibrationSetting() at 1 or more the success haptic plays first. Every body
// is kicked, not only the ball. The kick runs from the contact notice, after the physics step.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
struct Collision2D;
}  // namespace engine

namespace kelvane {

class CollisionDetector;

class Trampoline : public engine::Component {
public:
    ENGINE_COMPONENT(Trampoline)

    void Visit(engine::FieldVisitor& v) override;
    /// Subscribes the kick to the detector's collision entries.
    void OnEnable() override;
    void OnDisable() override;

    /// Strength of the kick as an impulse (N*s); 1 by default.
    float Coeff() const { return _coeff; }
    void SetCoeff(float coeff) { _coeff = coeff; }

private:
    void OnHit(const engine::Collision2D& collision);

    engine::Ref<CollisionDetector> _collisionDetector;
    float _coeff = 1.0f;
    engine::Ref<engine::Animator> _animator;
    engine::EventToken _hitToken = 0;
    engine::Ref<CollisionDetector> _subscribedTo;  // the detector _hitToken belongs to
};

}  // namespace kelvane
