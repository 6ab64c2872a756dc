#pragma once
// WinScreenParticlesFx: pulls the coin particles of the reward effect into the coin
// counter's icon and makes the icon pulse as they arrive.
//
// When the effect starts (each time its object is enabled) the point the particles fly to
// is fixed: the target's position (the middle of its rectangle for an interface target)
// plus `offset` times the target's world scale on x, in the particle system's space (for
// a system drawn by a ParticleGraphic: its particle units). Without an authored target the
// icon of the scene's SoftCurrencyCounter is taken.
//
// After each frame's updates at most kMaxParticles live particles are kept and steered:
// each moves from where it is towards the point by its age cubed (age 0 at birth, 1 at
// death); one that comes within the square root of 0.1 of the point dies, and the
// target's local scale jumps to `scaleMultiplier`. The scale then eases back towards 1 by
// the frame time times 20 each frame, and is set back to 1 when the effect is disabled.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class WinScreenParticlesFx : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenParticlesFx)

    /// Live particles steered at most; the others are dropped.
    static constexpr int kMaxParticles = 50;
    /// Squared distance to the point below which a particle arrives (particle units).
    static constexpr float kArrivalSqrDistance = 0.1f;
    /// Rate of the icon's easing back, per second.
    static constexpr float kScaleRecovery = 20.0f;

    /// Declares target, offset, particleSystem1 and scaleMultiplier.
    void Visit(engine::FieldVisitor& v) override;
    /// Fixes the target and the point the particles fly to.
    void OnEnable() override;
    /// Steers the particles and eases the target's scale.
    void LateUpdate() override;
    /// Sets the target's scale back to 1.
    void OnDisable() override;
    void OnDestroy() override;

    /// The object the particles fly to; nullptr when there is none.
    engine::SceneObject* Target() const { return _resolvedTarget.Get(); }
    /// The point the particles fly to, in the particle system's space.
    engine::Vector2 TargetPos() const { return _targetPos; }

private:
    engine::Vector2 TargetPoint(engine::SceneObject& target) const;
    void ResetTargetScale();

    engine::Ref<engine::SceneObject> _target;
    engine::Vector2 _offset{};
    engine::Ref<engine::ParticleSystem> _particleSystem;
    float _scaleMultiplier = 1.5f;

    engine::Ref<engine::SceneObject> _resolvedTarget;
    engine::Vector2 _targetPos{};
    std::vector<engine::Particle> _particles = std::vector<engine::Particle>(kMaxParticles);
};

}  // namespace kelvane
