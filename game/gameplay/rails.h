#pragma once
// Rails: carries its object back and forth between two points for ever.
//
// Each leg is a timed routine that moves the object by Speed() × frame time along the track
// per frame, by setting its position (no physics forces). A leg ends when the next step would
// reach the far point: the object is put on that point, the direction flips and the next leg
// takes its first step in the same frame, from the last position inside the old leg. So
// each turn happens at most one frame's step short of the end.
#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kelvane {

class Rails : public engine::Component {
public:
    ENGINE_COMPONENT(Rails)

    void Visit(engine::FieldVisitor& v) override;
    /// Takes the track from the points' world positions; the first leg starts there.
    void Awake() override;
    /// Starts the legs, or resumes them where they stopped.
    void OnEnable() override;
    /// The running leg stops with the component.
    void OnDisable() override;

    /// Starts one leg in the current direction from the position reached so far; the
    /// end-of-leg handler starts the following ones. Nothing when a leg already runs.
    void DoMoving();

    /// World units per second along the track.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// +1 while moving from the start point to the end point, -1 on the way back.
    float Sign() const { return _sign; }
    /// The position reached by the current leg (world units).
    engine::Vector2 CurrentPos() const { return _currentPos; }
    /// Distance between the two points when the track was taken (world units).
    float TrajectoryLength() const { return _trajectoryLength; }

private:
    engine::Routine Leg(bool waitFirst);
    /// Ends the leg whose points are gone.
    void LoseTrack();
    /// Puts the object on the far point and turns.
    void EndLeg(const engine::SceneObject* farPoint);
    void OnLegEnded();

    engine::Ref<engine::SceneObject> _startPoint;
    engine::Ref<engine::SceneObject> _endPoint;
    float _speed = 1.0f;
    float _sign = 1.0f;
    engine::Vector2 _currentPos;
    engine::Vector2 _dirNormalized;
    float _trajectoryLength = 0.0f;

    bool _ready = false;
    bool _legRunning = false;
    std::int64_t _turnFrame = -1;  // frame of the latest turn
    // The Object::StateChanges() at which both points were last found alive; 0, never a
    // reading, while unknown.
    std::uint64_t _pointsLiveAt = 0;
};

}  // namespace kelvane
