#pragma once
// LeverController: a lever of the board, turned by the player's touch.
//
// While a finger is held anywhere on the screen (not on the interface) every lever turns
// away from its rest angle at _leverAngularSpeed degrees per second of frame time, clockwise
// or, with _inverseRotation, counter-clockwise, by at most _maxLeverAngle; released, it turns
// back at the same speed per physics step time. The rotation is a physics move of the
// lever's kinematic body (Rigidbody2D::MoveRotation), so it pushes the ball. Levers move
// only between the ball's release (Level::OnLevelStarted) and a won end.
//
// On the tutorial levels (GameConstants::TutorialPart1LevelFrom..To) the first ball that
// lands on the lever follows the level's recorded path to its first marker and stops there
// under a trajectory hint; until then touches leave the lever still. The next touch turns
// the lever and sends the ball along the rest of the path to the second marker, where
// physics takes it over again and the hint goes.
#include <cstdint>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
class SceneObject;
struct Collision2D;
}  // namespace engine

namespace kelvane {

class BallObject;
class CollisionDetector;

class LeverController : public engine::Component {
public:
    ENGINE_COMPONENT(LeverController)

    /// The recorded path of the ball on one tutorial level.
    struct TutorialItem {
        /// The ball's local placement over time (a pose track on path ""), sampled at
        /// whole clip frames.
        engine::AnimationClip Clip;
        /// Clip frame at which the ball stops and waits for the touch.
        int FirstMarker = 0;
        /// Clip frame at which the path hands the ball back to physics.
        int SecondMarker = 0;

        void Visit(engine::FieldVisitor& v);
    };

    /// Declares the authored fields (speed, maximum angle, detector, direction, recording
    /// aids, tutorial paths, trajectory hint).
    void Visit(engine::FieldVisitor& v) override;
    /// Takes the rest angle, the body and the collider; on tutorial levels waits for the ball.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Turns or returns the lever as the touch says.
    void Update() override;
    /// Removes the trajectory hint.
    void OnDestroy() override;

    /// Turning speed (degrees per second).
    float LeverAngularSpeed() const { return _leverAngularSpeed; }
    /// Largest turn from the rest angle (degrees).
    float MaxLeverAngle() const { return _maxLeverAngle; }
    /// True when touched levers turn counter-clockwise.
    bool InverseRotation() const { return _inverseRotation; }
    /// The rest angle, in [0, 360) degrees.
    float StartLeverAngle() const { return _startLeverAngle; }
    /// The angle commanded last (degrees).
    float CurrentLeverAngle() const { return _currentLeverAngle; }
    /// True while the level is in play.
    bool LevelStarted() const { return _levelStarted; }
    /// True on a tutorial level until the first touch after the ball stopped.
    bool IsTutorial() const { return _isTutorial; }
    /// True once the ball waits at the first marker.
    bool FirstMarkerPassed() const { return _firtMarkerPassed; }
    /// True once the ball was handed back to physics.
    bool SecondMarkerPassed() const { return _secondMarkerPassed; }
    /// The trajectory hint while it is shown.
    engine::SceneObject* TrajectoryInstance() const { return _trajectoryInstance.Get(); }

private:
    void OnLevelStarted();
    void OnLevelEnded(bool win);
    void OnBallFell(const engine::Collision2D& collision);
    /// Works out _turnLo and _turnHi again.
    void TakeLimits();
    void OnFirstMarker();
    void OnSecondMarker();
    /// Whether a current touch is over the interface (UIUtils::IsUITouched).
    bool TouchOnUI();
    /// Turns or returns the lever as the pointer says, then Move.
    void Turn();
    /// Turn for a held tutorial lever: LeaveTutorial once the ball waits, else Move.
    void TurnInTutorial();
    /// Limits the commanded angle to the turn and moves the body to it.
    void Move();
    /// Move's rest when the body may have died: moves it when it lives.
    void MoveBodyAnew();
    /// The first touch after the ball stopped: turns the lever, sends the ball on, then Move.
    void LeaveTutorial();
    /// The tutorial entry of the profile's level; nullptr (logged) when there is none.
    const TutorialItem* CurrentTutorialItem() const;
    engine::Routine PlayClip(const engine::AnimationClip* clip, int fromFrame, int toFrame,
                             void (LeverController::*onEnd)());

    float _leverAngularSpeed = 10.0f;
    float _maxLeverAngle = 30.0f;
    engine::Ref<CollisionDetector> _collisionDetector;
    bool _inverseRotation = false;
    bool _recordingMode = false;
    engine::AnimationClip _clip;
    std::vector<TutorialItem> _tutorialAnims;
    engine::TemplateRef<engine::SceneObject> _trajectoryTemplate;

    float _startLeverAngle = 0.0f;
    float _currentLeverAngle = 0.0f;
    // The angles the lever turns between (degrees), from the rest angle, the maximum and the
    // direction: worked out when one of those is set, read every frame.
    float _turnLo = 0.0f;
    float _turnHi = 0.0f;
    engine::Ref<engine::BoxCollider2D> _collider;
    engine::Ref<engine::Rigidbody2D> _rb2D;
    // The Object::StateChanges() at which _rb2D was last found alive; 0, never a reading,
    // while unknown.
    std::uint64_t _bodyLiveAt = 0;
    float _rotationSign = 1.0f;
    bool _levelStarted = false;
    bool _isTutorial = false;
    engine::Ref<BallObject> _ballToFollow;
    engine::Ref<engine::SceneObject> _trajectoryInstance;
    bool _firtMarkerPassed = false;
    bool _secondMarkerPassed = false;

    engine::EventToken _startedToken = 0;
    engine::EventToken _endedToken = 0;
    engine::Ref<CollisionDetector> _fallDetector;  // the detector _fallToken belongs to
    engine::EventToken _fallToken = 0;
};

}  // namespace kelvane
