#pragma once
// IBallObject: what boards, teleports and effects may do with a ball.
#include "engine/core/math.h"

namespace kelvane {

class IBallObject {
public:
    virtual ~IBallObject() = default;
    /// The collider's trigger flag: a trigger ball falls through the board.
    virtual bool TriggerEnabled() const = 0;
    virtual void SetTriggerEnabled(bool value) = 0;
    /// The collider's enabled flag.
    virtual bool ColliderEnabled() const = 0;
    virtual void SetColliderEnabled(bool value) = 0;
    /// True while the ball is released (simulated, trail drawn); false while it hangs frozen.
    virtual bool Active() const = 0;
    virtual void SetActive(bool value) = 0;
    /// Linear velocity of the ball (m/s).
    virtual engine::Vector2 Velocity() const = 0;
    virtual void SetVelocity(engine::Vector2 value) = 0;
    /// Width and height of the collider's world bounding box (m).
    virtual engine::Vector2 Size() const = 0;
    /// World position of the ball (m).
    virtual engine::Vector2 Pos() const = 0;
    virtual void SetPos(engine::Vector2 value) = 0;
};

}  // namespace kelvane
