/*
 * Carries a falling ball from the hole it enters to a linked hole, so one pass is split between
 * two objects of the same class. The entrance reacts to trigger events: entering starts the fall,
 * and leaving below hands the ball to the partner's Teleport. The partner then runs two routines
 * in turn, a wait that ends in Release and a poll that ends when the ball is clear or time runs
 * out. Both routines carry their own handle to the ball, so another ball taking over _ballObject
 * does not disturb a pass under way.
 */
#include "game/gameplay/teleport_object_delayed.h"

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/foundation/common_routines.h"
#include "game/gameplay/collision_detector.h"
#include "game/gameplay/i_ball_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(TeleportObjectDelayed);

using engine::Vector2;

namespace {
IBallObject* AsBall(const engine::Ref<engine::Component>& c) {
    return dynamic_cast<IBallObject*>(c.Get());
}
}  // namespace

void TeleportObjectDelayed::Visit(engine::FieldVisitor& v) {
    v.Field("_linkedTeleport", _linkedTeleport);
    v.Field("_delay", _delay);
    v.Field("_holeCollisionDetector", _holeCollisionDetector);
    v.Field("_maskObject", _maskObject);
    v.Field("_spawnPoint", _spawnPoint);
}

void TeleportObjectDelayed::Awake() {
    if (_holeCollisionDetector)
        _holeCollider.Reset(_holeCollisionDetector->GetComponent<engine::BoxCollider2D>());
    if (!_holeCollider)
        engine::Log::Error("TeleportObjectDelayed on \"" + Name() +
                           "\": no box collider on the hole detector's object");
}

void TeleportObjectDelayed::OnEnable() {
    if (!_holeCollisionDetector) return;
    // Kept apart from the configured field, so OnDisable gives the tokens back to the detector
    // that issued them even if the field changes meanwhile.
    _subscribedTo = _holeCollisionDetector;
    _enterToken = _holeCollisionDetector->TriggerEnterEvent.Subscribe(
        [this](engine::Collider2D& other) { OnHoleEnter(other); });
    _exitToken = _holeCollisionDetector->TriggerExitEvent.Subscribe(
        [this](engine::Collider2D& other) { OnHoleExit(other); });
}

void TeleportObjectDelayed::OnDisable() {
    if (_subscribedTo) {
        _subscribedTo->TriggerEnterEvent.Unsubscribe(_enterToken);
        _subscribedTo->TriggerExitEvent.Unsubscribe(_exitToken);
    }
    _subscribedTo.Reset();
    _enterToken = _exitToken = 0;
}

IBallObject* TeleportObjectDelayed::Ball() const {
    return AsBall(_ballObject);
}

void TeleportObjectDelayed::OnHoleEnter(engine::Collider2D& other) {
    if (!_holeCollider) return;
    // Only balls fall through; anything else touching the hole is left alone.
    auto* ball = other.Owner().GetComponent<IBallObject>();
    if (!ball) return;
    // Undoing the hole's rotation turns the world velocity into the hole's frame. For a hole
    // turned a quarter counterclockwise, whose up is world -x, a ball moving at (3, 0) becomes (0,
    // -3) and counts as falling in.
    const Vector2 velocity = ball->Velocity().Rotated(-_holeCollider->GetTransform().Rotation());
    // A ball that Release shoots out of this hole moves up in its frame and stops here, so it does
    // not start a new fall.
    if (velocity.y >= 0.0f) return;
    _ballObject.Reset(dynamic_cast<engine::Component*>(ball));
    ShowMask(true);
    ball->SetTriggerEnabled(true);
}

void TeleportObjectDelayed::OnHoleExit(engine::Collider2D&) {
    IBallObject* ball = Ball();
    if (!ball || !_holeCollider) return;
    const engine::Transform& hole = _holeCollider->GetTransform();
    const float y = hole.InverseTransformPoint(ball->Pos()).y;
    const float bottom = hole.LocalPosition().y - 0.5f * _holeCollider->Size().y;
    if (y < bottom) {
        if (TeleportObjectDelayed* exit = _linkedTeleport.Get()) exit->Teleport(*ball);
    } else {
        ball->SetTriggerEnabled(false);
    }
    ShowMask(false);
}

void TeleportObjectDelayed::Teleport(IBallObject& ballObject) {
    auto* component = dynamic_cast<engine::Component*>(&ballObject);
    if (!component) return;
    // Lets this hole's own OnHoleExit find the ball when it flies out, although OnHoleEnter did
    // not pick it up.
    _ballObject.Reset(component);
    const float speed = ballObject.Velocity().Magnitude();
    ShowMask(true);
    ballObject.SetActive(false);
    if (_spawnPoint)
        ballObject.SetPos(_spawnPoint->GetTransform().Position());
    else
        engine::Log::Error("TeleportObjectDelayed on \"" + Name() + "\": no spawn point");
    const engine::Ref<engine::Component> ball(component);
    StartRoutine(CommonRoutines::WaitSecs(_delay, [this, ball, speed] { Release(ball, speed); }));
}

void TeleportObjectDelayed::Release(engine::Ref<engine::Component> ballRef, float speed) {
    // The ball may be destroyed during the wait; the handle then yields null and the pass ends
    // here.
    IBallObject* ball = AsBall(ballRef);
    if (!ball || !_holeCollider) return;
    ball->SetActive(true);
    ball->SetVelocity(_holeCollider->GetTransform().Up() * speed);
    auto cleared = [this, ballRef] {
        IBallObject* b = AsBall(ballRef);
        if (!b || !_holeCollider) return true;  // nothing left to wait for
        const float y = _holeCollider->GetTransform().InverseTransformPoint(b->Pos()).y;
        // Compares the ball's lower edge with the rim: with a hole 1 high and a ball 0.5 high, y
        // must exceed 0.75.
        return y - 0.5f * b->Size().y > 0.5f * _holeCollider->Size().y;
    };
    auto solid = [ballRef] {
        if (IBallObject* b = AsBall(ballRef)) {
            b->SetColliderEnabled(true);
            b->SetTriggerEnabled(false);
        }
    };
    auto stuck = [] { engine::Log::Error("Похоже засосало :)"); };
    StartRoutine(CommonRoutines::WaitUntil(cleared, solid, stuck, ClearTimeout));
}

void TeleportObjectDelayed::ShowMask(bool show) {
    if (engine::SceneObject* mask = _maskObject.Get()) mask->SetActive(show);
}

}  // namespace kelvane
