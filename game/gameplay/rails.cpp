#include "game/gameplay/rails.h"

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/foundation/live_target.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Rails);

using engine::Vector2;

namespace {
// Vector2::Distance worked out in place (the same operations in the same order): the
// carriage asks it every frame.
[[gnu::always_inline]] inline float Span(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    const float squared = d.x * d.x + d.y * d.y;
#if defined(__SSE__)
    // The processor's square root, the one std::sqrt gives, without the call the size
    // build makes for it (a sum of squares is never negative, so errno is never set).
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(squared)));
#else
    return std::sqrt(squared);
#endif
}
}  // namespace

void Rails::Visit(engine::FieldVisitor& v) {
    _pointsLiveAt = 0;  // the handles may be others
    v.Field("_startPoint", _startPoint);
    v.Field("_endPoint", _endPoint);
    v.Field("_speed", _speed);
}

void Rails::Awake() {
    if (!_startPoint || !_endPoint) {
        engine::Log::Error("Rails on \"" + Name() + "\": the start or end point is missing");
        return;
    }
    const Vector2 start = _startPoint->GetTransform().Position();
    const Vector2 end = _endPoint->GetTransform().Position();
    _trajectoryLength = Vector2::Distance(start, end);
    _dirNormalized = (end - start).Normalized();
    _currentPos = start;
    _ready = true;
}

void Rails::OnEnable() {
    DoMoving();
}

void Rails::OnDisable() {
    _legRunning = false;
}

void Rails::DoMoving() {
    if (!_ready || _legRunning) return;
    StartRoutine(Leg(false));
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from
// the code that runs once.
[[gnu::hot]] engine::Routine Rails::Leg(bool waitFirst) {
    _legRunning = true;
    // One place to wait, before each step but the first of a leg that starts at once: the
    // resume then needs no choice of where to go on.
    for (bool wait = waitFirst;; wait = true) {
        if (wait) co_await engine::NextFrame{};
        // The points may have been destroyed since the track was taken. No object died
        // since they were last found alive while Object::StateChanges() reads as it did
        // then: their handles' tokens are then left unread.
        if (_pointsLiveAt != engine::Object::StateChanges()) [[unlikely]] {
            if (!LiveTarget(_startPoint) || !LiveTarget(_endPoint)) [[unlikely]] {
                LoseTrack();
                co_return;
            }
            _pointsLiveAt = engine::Object::StateChanges();
        }
        const Vector2 candidate =
            _currentPos + _dirNormalized * (_sign * _speed * engine::Time::DeltaTime());
        // Measured from the point the leg left; the two differences of the distance are
        // the same numbers but for their sign, and so are its squares.
        const engine::SceneObject* from = _sign > 0.0f ? _startPoint.Raw() : _endPoint.Raw();
        const float covered = Span(from->GetTransform().Position(), candidate);
        // A track of no length counts as covered at once.
        const float ratio = _trajectoryLength > 0.0f ? covered / _trajectoryLength : 1.0f;
        // Written as "not short of the end" so that a ratio that is not a number ends the
        // leg.
        if (!(ratio < 1.0f)) [[unlikely]] {
            EndLeg(_sign > 0.0f ? _endPoint.Raw() : _startPoint.Raw());
            co_return;
        }
        _currentPos = candidate;
        GetTransform().SetPosition(candidate);
    }
}

// Apart from the leg, as the turn below: it comes at most once.
[[gnu::cold, gnu::noinline]] void Rails::LoseTrack() { _legRunning = false; }

// Apart from the leg: a turn comes once a leg, the step every frame.
[[gnu::noinline]] void Rails::EndLeg(const engine::SceneObject* farPoint) {
    GetTransform().SetPosition(farPoint->GetTransform().Position());
    _legRunning = false;
    OnLegEnded();
}

void Rails::OnLegEnded() {
    _sign = -_sign;
    // A second turn in one frame means a leg shorter than one step (a stall or a track of
    // no length): the next leg waits for the next frame instead of turning for ever.
    const std::int64_t frame = engine::Time::FrameCount();
    const bool secondTurn = frame == _turnFrame;
    _turnFrame = frame;
    if (secondTurn)
        StartRoutine(Leg(true));
    else
        DoMoving();
}

}  // namespace kelvane
