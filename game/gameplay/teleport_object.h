#pragma once
// TeleportObject: one hole of a seamless teleport pair.
//
// Positions are measured in the hole frame: the local frame of the hole collider's object,
// whose y axis points out of the hole. While the main ball sinks into this hole (the
// entrance), the spare ball kept under the linked hole (the exit) rises out of it exactly as
// far as the main ball has sunk. At half depth the spare is released with the main ball's
// speed along the exit's up direction; once the main ball is fully below the rim the two
// swap: the risen ball becomes the main ball (announced through
// TeleportsController::OnOriginalBallChanged) and the sunk one is parked, frozen and
// inactive, under the exit as its spare. A main ball that backs out above the rim ends the
// pass and leaves both holes idle. Each hole always keeps one spare, destroyed with it.
// Every move of a ball happens in contact notices or routines, never inside a physics step.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class SceneObject;
}  // namespace engine

namespace kelvane {

class BallObject;
class CollisionDetector;
class TeleportsController;

class TeleportObject : public engine::Component {
public:
    ENGINE_COMPONENT(TeleportObject)

    void Visit(engine::FieldVisitor& v) override;
    /// Listens to the hole's trigger area and to ball swaps.
    void OnEnable() override;
    void OnDisable() override;
    /// Destroys this hole's spare ball.
    void OnDestroy() override;

    /// Takes the board's main ball and makes this hole's spare from it: a frozen clone named
    /// "Ball_" + this object's name, parked inactive fully below the rim.
    void Init(BallObject* originBall);
    /// Called by the entrance on its exit: shows the spare (collider off) and makes it follow
    /// the main ball's depth in the entrance.
    void Activate();
    /// Called by the entrance on its exit when the ball backed out: hides the spare where it
    /// is and closes the hole again.
    void Disactivate();
    /// How far the main ball has sunk into this hole: 0 while it is fully above the rim, 1
    /// once it is fully below.
    float GetYSinkingRatio() const;
    /// World position of a ball sunk to ratio s into this hole (0 just above the rim, 1 just
    /// below), on the hole's axis.
    engine::Vector2 GetBallPosition(float s) const;

    /// True while the main ball is sinking into this hole.
    bool Active() const { return _active; }
    /// The main ball as this hole knows it.
    BallObject* OriginBall() const { return _originBall.Get(); }
    /// This hole's spare ball.
    BallObject* SpareBall() const { return _ballObject.Get(); }
    /// The other end of the pair.
    TeleportObject* LinkedTeleport() const { return _linkedTeleport.Get(); }

private:
    void OnHoleEnter(engine::Collider2D& other);
    void OnHoleExit(engine::Collider2D& other);
    void OnBallChanged(BallObject& newBall);
    engine::Routine TrackBall();
    void PlaceSpare(float sinkingRatio);
    void OnHalfSink();
    void OnFullSink();
    /// The height of a world point in the hole frame.
    float HeightInHole(engine::Vector2 world) const;
    void SetMiddleCollider(bool on);
    void ShowMask(bool show);

    engine::Ref<TeleportObject> _linkedTeleport;
    engine::Ref<engine::BoxCollider2D> _holeCollider;
    engine::Ref<engine::Collider2D> _middleCollider;
    engine::Ref<CollisionDetector> _holeCollisionDetector;
    engine::Ref<TeleportsController> _teleportsController;
    engine::Ref<engine::SceneObject> _maskObject;
    engine::Ref<BallObject> _originBall;
    engine::Ref<BallObject> _ballObject;
    engine::Vector2 _holeColliderSize;
    engine::Vector2 _ballSize;
    engine::RoutineHandle _trackRoutine = 0;
    bool _active = false;

    engine::Ref<CollisionDetector> _subscribedTo;  // the detector the tokens belong to
    engine::EventToken _enterToken = 0;
    engine::EventToken _exitToken = 0;
    engine::EventToken _ballChangedToken = 0;
};

}  // namespace kelvane
