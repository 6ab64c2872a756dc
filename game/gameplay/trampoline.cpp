/*
 * Turns the start of a collision into an impulse on the other body, with haptic and animation
 * feedback. The component is driven entirely by its detector's event: the subscription lives from
 * enable to disable, and without a detector nothing is subscribed.
 */
#include "game/gameplay/trampoline.h"

#include "engine/anim/animator.h"
#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/haptics.h"
#include "game/foundation/saves.h"
#include "game/gameplay/collision_detector.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Trampoline);

void Trampoline::Visit(engine::FieldVisitor& v) {
    v.Field("_collisionDetector", _collisionDetector);
    v.Field("_coeff", _coeff);
    v.Field("_animator", _animator);
}

void Trampoline::OnEnable() {
    if (!_collisionDetector) {
        engine::Log::Error("Trampoline on \"" + Name() + "\": no collision detector");
        return;
    }
    // Remembers who issued the token, so disabling unsubscribes from that detector even if
    // _collisionDetector has been changed.
    _subscribedTo = _collisionDetector;
    _hitToken = _collisionDetector->CollisionEnterEvent.Subscribe(
        [this](const engine::Collision2D& c) { OnHit(c); });
}

void Trampoline::OnDisable() {
    if (_subscribedTo) _subscribedTo->CollisionEnterEvent.Unsubscribe(_hitToken);
    _subscribedTo.Reset();
    _hitToken = 0;
}

void Trampoline::OnHit(const engine::Collision2D& collision) {
    if (Saves::VibrationSetting().Value() >= 1) engine::Haptics::Play(engine::EHapticPattern::Success);
    if (collision.ContactCount() > 0) {
        // The detector's normal points from the other body's surface towards the trampoline,
        // so the kick goes the other way: away from the trampoline.
        const engine::Vector2 normal = collision.GetContact(0).normal;
        // A body-less collider gets no kick, though the animation still plays. With normal (0, -1)
        // and _coeff 5 the impulse is (0, 5), which adds 2.5 m/s upwards to a 2 kg body.
        if (engine::Rigidbody2D* body = collision.rigidbody.Get())
            body->AddForce(-normal * _coeff, engine::ForceMode2D::Impulse);
    } else {
        engine::Log::Warning("Trampoline on \"" + Name() + "\": a collision without contact points");
    }
    if (_animator) _animator->SetTrigger("Push");
}

}  // namespace kelvane
