#include "game/gameplay/lever_controller.h"

#include <cmath>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/live_target.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/ui_utils.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/collision_detector.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LeverController);

namespace {
// Rotations as the rest of the game reads them: [0, 360) degrees.
float Normalized(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}
}  // namespace

void LeverController::TutorialItem::Visit(engine::FieldVisitor& v) {
    v.Field("Clip", Clip);
    v.Field("FirstMarker", FirstMarker);
    v.Field("SecondMarker", SecondMarker);
}

void LeverController::Visit(engine::FieldVisitor& v) {
    v.Field("_leverAngularSpeed", _leverAngularSpeed);
    v.Field("_maxLeverAngle", _maxLeverAngle);
    v.Field("_collisionDetector", _collisionDetector);
    v.Field("_inverseRotation", _inverseRotation);
    v.Field("_recordingMode", _recordingMode);
    v.Field("_clip", _clip);
    v.Field("_tutorialAnims", _tutorialAnims);
    v.Field("_trajectoryTemplate", _trajectoryTemplate);
    TakeLimits();  // the maximum or the direction may have changed
}

void LeverController::TakeLimits() {
    _turnLo = _inverseRotation ? _startLeverAngle : _startLeverAngle - _maxLeverAngle;
    _turnHi = _inverseRotation ? _startLeverAngle + _maxLeverAngle : _startLeverAngle;
}

void LeverController::Awake() {
    _startLeverAngle = Normalized(GetTransform().Rotation());
    _currentLeverAngle = _startLeverAngle;
    TakeLimits();
    _collider.Reset(GetComponent<engine::BoxCollider2D>());
    _rb2D.Reset(GetComponent<engine::Rigidbody2D>());
    _bodyLiveAt = 0;
    _rotationSign = _inverseRotation ? -1.0f : 1.0f;

    // Boards are made by the level manager; a lever without one is on no level.
    const LevelManager* manager = LevelManager::TryInstance();
    const int level = manager ? manager->CurLevel() : -1;
    if (level < GameConstants::TutorialPart1LevelFrom ||
        level > GameConstants::TutorialPart1LevelTo)
        return;
    // A lever without recorded paths takes no part in the tutorial (a second lever of a
    // tutorial board): it plays as on any level instead of waiting for a path it lacks.
    if (_tutorialAnims.empty()) return;
    _isTutorial = true;
    if (CollisionDetector* detector = _collisionDetector.Get()) {
        _fallDetector.Reset(detector);
        _fallToken = detector->CollisionEnterEvent.Subscribe(
            [this](const engine::Collision2D& c) { OnBallFell(c); });
    } else {
        engine::Log::Error("LeverController on " + Name() +
                           " has no collision detector for the tutorial");
    }
}

void LeverController::OnEnable() {
    _startedToken = Level::OnLevelStarted.Subscribe([this] { OnLevelStarted(); });
    _endedToken = Level::OnLevelEnded.Subscribe([this](bool win) { OnLevelEnded(win); });
}

void LeverController::OnDisable() {
    Level::OnLevelStarted.Unsubscribe(_startedToken);
    Level::OnLevelEnded.Unsubscribe(_endedToken);
    _startedToken = _endedToken = 0;
}

void LeverController::OnDestroy() {
    if (CollisionDetector* detector = _fallDetector.Get())
        detector->CollisionEnterEvent.Unsubscribe(_fallToken);
    _fallDetector.Reset();
    if (engine::SceneObject* hint = _trajectoryInstance.Get()) engine::SceneObject::Destroy(hint);
}

void LeverController::OnLevelStarted() {
    _levelStarted = true;
    if (_rb2D) _rb2D->SetSimulated(true);
}

void LeverController::OnLevelEnded(bool win) {
    if (!win) return;
    _levelStarted = false;
    if (_rb2D) _rb2D->SetSimulated(false);
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from
// the code that runs once.
[[gnu::hot]] void LeverController::Update() {
    if (!_levelStarted) return;
    // Without touches none is on the interface; with some, the check calls out.
    if (!engine::Input::Touches().empty() && TouchOnUI()) return;
    Turn();
}

// Apart from Update: the check calls out for every touch, and most frames have none. Hot
// with it: the frames of a touch run it.
[[gnu::hot, gnu::noinline]] bool LeverController::TouchOnUI() { return UIUtils::IsUITouched(); }

[[gnu::always_inline]] inline void LeverController::Turn() {
    const bool held = engine::Input::PointerHeld();
    // A held touch on a tutorial level waits for the ball or leaves the tutorial.
    if (held && _isTutorial) [[unlikely]]
        return TurnInTutorial();
    // Held, the lever turns away on the frame time; released, it returns on the physics
    // step time. One copy of the turn for both keeps the code short.
    const float step = _rotationSign * _leverAngularSpeed *
                       (held ? engine::Time::DeltaTime() : engine::Time::FixedDeltaTime());
    _currentLeverAngle = held ? _currentLeverAngle - step : _currentLeverAngle + step;
    Move();
}

// Apart from Update: it comes only while a tutorial lever is held.
[[gnu::noinline]] void LeverController::TurnInTutorial() {
    if (_firtMarkerPassed) return LeaveTutorial();
    // Otherwise the tutorial ball is still on its way to the first marker: the lever waits.
    Move();
}

[[gnu::always_inline]] inline void LeverController::Move() {
    _currentLeverAngle = engine::mathf::Clamp(_currentLeverAngle, _turnLo, _turnHi);
    // No object died since the body was last found alive while Object::StateChanges()
    // reads as it did then: its handle's token is then left unread.
    if (_bodyLiveAt == engine::Object::StateChanges()) [[likely]]
        return _rb2D.Raw()->MoveRotation(_currentLeverAngle);
    MoveBodyAnew();
}

// Apart from Move: it runs after a change of state anywhere.
[[gnu::noinline]] void LeverController::MoveBodyAnew() {
    engine::Rigidbody2D* body = LiveTarget(_rb2D);
    if (!body) return;
    _bodyLiveAt = engine::Object::StateChanges();
    body->MoveRotation(_currentLeverAngle);
}

// Apart from Update: it comes once a tutorial, the turn every frame.
[[gnu::noinline]] void LeverController::LeaveTutorial() {
    _currentLeverAngle -= _rotationSign * _leverAngularSpeed * engine::Time::DeltaTime();
    _isTutorial = false;
    if (const TutorialItem* item = CurrentTutorialItem())
        StartRoutine(PlayClip(&item->Clip, item->FirstMarker + 3, item->SecondMarker,
                              &LeverController::OnSecondMarker));
    else
        OnSecondMarker();  // without the rest of the path, physics takes the ball at once
    Move();
}

const LeverController::TutorialItem* LeverController::CurrentTutorialItem() const {
    const int level = MainManager::Instance()->GetProfile().Data().Level();
    if (level < 0 || level >= static_cast<int>(_tutorialAnims.size())) {
        engine::Log::Error("LeverController on " + Name() + " has no tutorial path for level " +
                           std::to_string(level));
        return nullptr;
    }
    return &_tutorialAnims[static_cast<std::size_t>(level)];
}

void LeverController::OnBallFell(const engine::Collision2D& collision) {
    engine::Collider2D* other = collision.collider.Get();
    BallObject* ball = other ? other->Owner().GetComponent<BallObject>() : nullptr;
    // Anything else touching the lever first leaves the tutorial waiting for the ball.
    if (!ball) return;
    _ballToFollow.Reset(ball);
    if (CollisionDetector* detector = _fallDetector.Get())
        detector->CollisionEnterEvent.Unsubscribe(_fallToken);
    _fallDetector.Reset();
    _fallToken = 0;
    const TutorialItem* item = CurrentTutorialItem();
    if (!item) {
        // Without a path the lever plays as on any level.
        _isTutorial = false;
        return;
    }
    StartRoutine(PlayClip(&item->Clip, 0, item->FirstMarker, &LeverController::OnFirstMarker));
}

void LeverController::OnFirstMarker() {
    _trajectoryInstance.Reset(engine::Instantiate(_trajectoryTemplate.Prototype(), nullptr, true));
    if (BallObject* ball = _ballToFollow.Get())
        if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    _firtMarkerPassed = true;
}

void LeverController::OnSecondMarker() {
    if (BallObject* ball = _ballToFollow.Get())
        if (auto* body = ball->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(true);
    _secondMarkerPassed = true;
    if (engine::SceneObject* hint = _trajectoryInstance.Get()) engine::SceneObject::Destroy(hint);
    _trajectoryInstance.Reset();
}

engine::Routine LeverController::PlayClip(const engine::AnimationClip* clip, int fromFrame,
                                          int toFrame, void (LeverController::*onEnd)()) {
    const float frameTime = clip->FrameTime();
    float timer = frameTime * static_cast<float>(fromFrame);
    int frame = fromFrame;
    for (;;) {
        if (frame > toFrame) {
            (this->*onEnd)();
            co_return;
        }
        BallObject* ball = _ballToFollow.Get();
        if (!ball) {
            // The ball was lost on the way: nothing is left to guide, and the hint goes.
            if (engine::SceneObject* hint = _trajectoryInstance.Get())
                engine::SceneObject::Destroy(hint);
            co_return;
        }
        timer += engine::Time::DeltaTime();
        frame = static_cast<int>(timer / frameTime);
        clip->SampleAnimation(ball->Owner(), frameTime * static_cast<float>(frame));
        co_await engine::NextFrame{};
    }
}

}  // namespace kelvane
