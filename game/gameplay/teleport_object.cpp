/*
 * Runs a ball's pass between two linked holes. Trigger notices reach the entrance, which calls
 * Activate or Disactivate on its linked hole; that exit runs TrackBall, reading the entrance's
 * sinking ratio each frame to place its own spare. The swap at the end goes through the
 * controller, and OnBallChanged brings the new main ball back to the listening holes. Init must
 * come before a pass, since the trigger handlers return without a main ball and Activate needs a
 * spare.
 */
#include "game/gameplay/teleport_object.h"

#include "engine/content/field_visitor.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/collision_detector.h"
#include "game/gameplay/teleports_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(TeleportObject);

using engine::Vector2;

namespace {
// Sinking ratios at which the spare is released and at which the balls swap.
constexpr float kHalfSink = 0.5f;
constexpr float kFullSink = 0.999f;
}  // namespace

void TeleportObject::Visit(engine::FieldVisitor& v) {
    v.Field("_linkedTeleport", _linkedTeleport);
    v.Field("_holeCollider", _holeCollider);
    v.Field("_middleCollider", _middleCollider);
    v.Field("_holeCollisionDetector", _holeCollisionDetector);
    v.Field("_teleportsController", _teleportsController);
    v.Field("_maskObject", _maskObject);
}

void TeleportObject::OnEnable() {
    // Subscribed before the check below, so a hole without a detector still learns of ball swaps.
    _ballChangedToken = TeleportsController::OnOriginalBallChanged.Subscribe(
        [this](BallObject& ball) { OnBallChanged(ball); });
    if (!_holeCollisionDetector || !_holeCollider) {
        engine::Log::Error("TeleportObject on \"" + Name() + "\": no hole collider or detector");
        return;
    }
    // Kept apart from the authored field so that OnDisable hands the tokens back to the detector
    // that issued them.
    _subscribedTo = _holeCollisionDetector;
    _enterToken = _holeCollisionDetector->TriggerEnterEvent.Subscribe(
        [this](engine::Collider2D& other) { OnHoleEnter(other); });
    _exitToken = _holeCollisionDetector->TriggerExitEvent.Subscribe(
        [this](engine::Collider2D& other) { OnHoleExit(other); });
}

void TeleportObject::OnDisable() {
    TeleportsController::OnOriginalBallChanged.Unsubscribe(_ballChangedToken);
    _ballChangedToken = 0;
    if (_subscribedTo) {
        _subscribedTo->TriggerEnterEvent.Unsubscribe(_enterToken);
        _subscribedTo->TriggerExitEvent.Unsubscribe(_exitToken);
    }
    _subscribedTo.Reset();
    _enterToken = _exitToken = 0;
}

// The spare is not a child of this hole, so it has to be destroyed explicitly.
void TeleportObject::OnDestroy() {
    if (BallObject* spare = _ballObject.Get()) engine::SceneObject::Destroy(&spare->Owner());
}

void TeleportObject::Init(BallObject* originBall) {
    if (!originBall || !_holeCollider) {
        engine::Log::Error("TeleportObject on \"" + Name() + "\": Init without a ball or a hole collider");
        return;
    }
    // A second Init replaces the spare; the first one would otherwise stay in the scene.
    if (BallObject* old = _ballObject.Get()) engine::SceneObject::Destroy(&old->Owner());
    _originBall.Reset(originBall);
    // Must be set before GetBallPosition is called below, which works from this height.
    _ballSize = originBall->Size();
    // The spare goes to the top level of the board's own scene: made while another scene is
    // the active one (the loading screen's, as the game starts), it would go with that one.
    engine::Scene* active = engine::World::ActiveScene();
    if (engine::Scene* own = Owner().GetScene()) engine::World::SetActiveScene(own);
    BallObject* spare = engine::Instantiate(originBall);
    // Put back before the null check, so that a failed clone does not leave the active scene
    // changed.
    engine::World::SetActiveScene(active);
    if (!spare) return;
    spare->Owner().SetName("Ball_" + Owner().Name());
    _ballObject.Reset(spare);
    spare->SetPos(GetBallPosition(1.0f));
    spare->Owner().SetActive(false);
    _holeColliderSize = _holeCollider->Size();
}

float TeleportObject::HeightInHole(Vector2 world) const {
    if (!_holeCollider) return 0.0f;
    return _holeCollider->GetTransform().InverseTransformPoint(world).y;
}

// The rim is at y = 0 of the hole frame and s moves the ball's centre by one ball height. For a
// height of 2, s = 0 gives y = 1, s = 0.5 gives 0 and s = 1 gives -1.
Vector2 TeleportObject::GetBallPosition(float s) const {
    if (!_holeCollider) return GetTransform().Position();
    const float h = _ballSize.y;
    return _holeCollider->GetTransform().TransformPoint({0.0f, (1.0f - s) * h - 0.5f * h});
}

float TeleportObject::GetYSinkingRatio() const {
    if (!_originBall) return 0.0f;
    const float y = HeightInHole(_originBall->Pos());
    const float h = _originBall->Size().y;
    // A ball without size is either above the rim or below it.
    if (h <= 0.0f) return y > 0.0f ? 0.0f : 1.0f;
    return 1.0f - engine::mathf::Clamp01((0.5f * h + y) / h);
}

void TeleportObject::OnHoleEnter(engine::Collider2D&) {
    if (!_originBall || !_holeCollider) return;
    // Turning the world velocity back by the hole's rotation gives it in the hole frame, where a
    // negative y means moving inwards.
    const Vector2 velocity =
        _originBall->Velocity().Rotated(-_holeCollider->GetTransform().Rotation());
    if (velocity.y >= 0.0f) return;  // touching the hole on the way out starts nothing
    // Raised before the exit is activated, because the exit's routine asks the controller for the
    // active teleport.
    _active = true;
    if (TeleportObject* exit = _linkedTeleport.Get()) exit->Activate();
    SetMiddleCollider(false);
    ShowMask(true);
}

void TeleportObject::OnHoleExit(engine::Collider2D&) {
    if (!_originBall || !_holeCollider) return;
    // Only leaving past the upper half of the collider's height ends the pass: with a height of 2
    // the centre must be above 1. A ball that leaves the area lower down is still sinking, and the
    // pass goes on.
    if (HeightInHole(_originBall->Pos()) <= 0.5f * _holeCollider->Size().y) return;
    _active = false;
    if (TeleportObject* exit = _linkedTeleport.Get()) exit->Disactivate();
    SetMiddleCollider(true);
    ShowMask(false);
}

void TeleportObject::Activate() {
    BallObject* spare = _ballObject.Get();
    if (!spare) {
        engine::Log::Error("TeleportObject on \"" + Name() + "\": activated without a spare ball");
        return;
    }
    spare->SetColliderEnabled(false);
    SetMiddleCollider(false);
    spare->Owner().SetActive(true);
    // One pass at a time: a second entry during a pass must not run a second swap.
    if (_trackRoutine) StopRoutine(_trackRoutine);
    _trackRoutine = StartRoutine(TrackBall());
    ShowMask(true);
}

void TeleportObject::Disactivate() {
    if (BallObject* spare = _ballObject.Get()) {
        spare->SetColliderEnabled(false);
        spare->Owner().SetActive(false);
    }
    if (_trackRoutine) {
        StopRoutine(_trackRoutine);
        _trackRoutine = 0;
    }
    SetMiddleCollider(true);
    ShowMask(false);
}

engine::Routine TeleportObject::TrackBall() {
    TeleportObject* found = _teleportsController ? _teleportsController->GetActiveTeleport() : nullptr;
    if (!found) {
        engine::Log::Error("TeleportObject on \"" + Name() + "\": no active entrance to follow");
        co_return;
    }
    const engine::Ref<TeleportObject> entrance(found);
    float r = entrance->GetYSinkingRatio();
    while (r < kHalfSink) {
        PlaceSpare(r);
        co_await engine::NextFrame{};
        // The entrance may be destroyed during the wait, so the reference is tested after every
        // resume before it is read.
        if (!entrance) co_return;
        r = entrance->GetYSinkingRatio();
    }
    OnHalfSink();
    while (r < kFullSink) {
        PlaceSpare(r);
        co_await engine::NextFrame{};
        if (!entrance) co_return;
        r = entrance->GetYSinkingRatio();
    }
    co_await engine::NextFrame{};
    OnFullSink();
}

// An entrance ratio of 0.25 puts the spare at 0.75 in this hole, a quarter of its height above the
// rim.
void TeleportObject::PlaceSpare(float sinkingRatio) {
    // The spare rises out of this hole as far as the main ball has sunk into the entrance.
    if (BallObject* spare = _ballObject.Get()) spare->SetPos(GetBallPosition(1.0f - sinkingRatio));
}

void TeleportObject::OnHalfSink() {
    BallObject* spare = _ballObject.Get();
    if (!spare || !_originBall) return;
    // Only the speed is carried over; the direction comes from this hole, so the pair may face
    // different ways. TrackBall still sets the spare's position each frame until the swap.
    const float speed = _originBall->Velocity().Magnitude();
    spare->SetVelocity(GetTransform().Up() * speed);
    spare->SetActive(true);  // its collider stays off until the swap
}

void TeleportObject::OnFullSink() {
    // TrackBall ends after this call, so its handle is cleared and a later Activate or Disactivate
    // does not try to stop a finished routine.
    _trackRoutine = 0;
    BallObject* old = _originBall.Get();
    BallObject* risen = _ballObject.Get();
    if (!old || !risen) return;
    old->SetActive(false);
    old->Owner().SetActive(false);
    old->SetPos(GetBallPosition(1.0f));
    risen->SetColliderEnabled(true);
    // The sunk ball becomes this hole's spare before the swap is announced, so listeners already
    // find the new spare here. _originBall is left to OnBallChanged.
    _ballObject.Reset(old);
    if (_teleportsController) _teleportsController->SetOriginalBall(risen);
}

// The middle collider is not touched here; OnHoleExit switches it back on for both holes when the
// main ball leaves above the rim.
void TeleportObject::OnBallChanged(BallObject& newBall) {
    _originBall.Reset(&newBall);
    ShowMask(false);
    _active = false;
}

void TeleportObject::SetMiddleCollider(bool on) {
    if (engine::Collider2D* c = _middleCollider.Get()) c->SetEnabled(on);
}

void TeleportObject::ShowMask(bool show) {
    if (engine::SceneObject* mask = _maskObject.Get()) mask->SetActive(show);
}

}  // namespace kelvane
