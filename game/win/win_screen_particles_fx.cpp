/*
 * Steers coin particles into a target and pulses that target's scale as they land. OnEnable
 * settles the target and computes its point once, in the space the particles use. LateUpdate then
 * reads the particles, moves them, writes them back and eases the scale. Both OnDisable and
 * OnDestroy restore the scale.
 */
#include "game/win/win_screen_particles_fx.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/soft_currency_counter.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenParticlesFx);

void WinScreenParticlesFx::Visit(engine::FieldVisitor& v) {
    v.Field("target", _target);
    v.Field("offset", _offset);
    v.Field("particleSystem1", _particleSystem);
    v.Field("scaleMultiplier", _scaleMultiplier);
}

void WinScreenParticlesFx::OnEnable() {
    // Works on a copy so that the authored field stays as it was; when that is empty, the counter
    // is looked up again on each enable.
    _resolvedTarget = _target;
    if (!_resolvedTarget) {
        const SoftCurrencyCounter* counter =
            engine::SceneObject::FindObjectOfType<SoftCurrencyCounter>();
        if (engine::RectTransform* icon = counter ? counter->Icon() : nullptr)
            _resolvedTarget.Reset(&icon->Owner());
    }
    if (engine::SceneObject* target = _resolvedTarget.Get()) _targetPos = TargetPoint(*target);
}

engine::Vector2 WinScreenParticlesFx::TargetPoint(engine::SceneObject& target) const {
    const engine::Transform& t = target.GetTransform();
    // The x scale is used for both axes: an offset of (10, 4) at scale 0.5 gives a shift of (5,
    // 2).
    const engine::Vector2 shift = _offset * t.LossyScale().x;
    engine::ParticleSystem* ps = _particleSystem.Get();
    const engine::ParticleGraphic* graphic =
        ps ? ps->GetComponent<engine::ParticleGraphic>() : nullptr;
    const engine::RectTransform* rect = target.GetComponent<engine::RectTransform>();
    if (graphic && rect) {
        // The rectangle's centre goes from local to screen to particle units, and the shift is
        // added last, so here the offset counts in particle units.
        const engine::Vector2 screen = rect->LocalToScreen().Apply(rect->Rect().Center());
        return graphic->ScreenToParticle(screen) + shift;
    }
    const engine::Vector2 world = t.Position() + shift;
    // A system simulating in local space holds positions relative to itself, so the world point
    // has to be converted to match.
    if (ps && ps->SimulationSpace() == engine::ESimulationSpace::Local)
        return ps->GetTransform().InverseTransformPoint(world);
    return world;
}

void WinScreenParticlesFx::LateUpdate() {
    engine::SceneObject* target = _resolvedTarget.Get();
    if (engine::ParticleSystem* ps = _particleSystem.Get()) {
        const int n = ps->GetParticles(_particles, kMaxParticles);
        for (int i = 0; i < n; ++i) {
            engine::Particle& p = _particles[static_cast<std::size_t>(i)];
            // With 1 s left of 2 s the age is 0.5, and its cube moves the particle 0.125 of the
            // remaining way this frame. A start lifetime of zero counts as age 1, which avoids the
            // division and puts the particle on the point.
            const float age =
                p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
            p.position = engine::Vector2::Lerp(p.position, _targetPos, age * age * age);
            if ((p.position - _targetPos).SqrMagnitude() < kArrivalSqrDistance) {
                p.remainingLifetime = 0.0f;
                if (target)
                    target->GetTransform().SetLocalScale(engine::Vector2::One() * _scaleMultiplier);
            }
        }
        // The loop changed only the copies in the buffer; without this call the system would not
        // see the moves or the ended lifetimes.
        ps->SetParticles(_particles, n);
    }
    if (target) {
        engine::Transform& t = target->GetTransform();
        // At 1/60 s per frame the factor is about 0.33, so a scale of 1.5 drops to about 1.33.
        // Frames of 0.05 s or longer reach the clamp and restore 1 in one step.
        const float k = engine::mathf::Clamp01(engine::Time::DeltaTime() * kScaleRecovery);
        t.SetLocalScale(engine::Vector2::Lerp(t.LocalScale(), engine::Vector2::One(), k));
    }
}

void WinScreenParticlesFx::OnDisable() {
    ResetTargetScale();
}

void WinScreenParticlesFx::OnDestroy() {
    ResetTargetScale();
}

// The target is a separate object that can outlast the effect, so a pulse cut short would
// otherwise leave it enlarged.
void WinScreenParticlesFx::ResetTargetScale() {
    if (engine::SceneObject* target = _resolvedTarget.Get())
        target->GetTransform().SetLocalScale(engine::Vector2::One());
}

}  // namespace kelvane
