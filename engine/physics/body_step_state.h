#pragma once
// BodyStepState: what the fixed step reads of one body at every step, kept by the physics
// world in one contiguous list (in the order the bodies came into the world), so that the
// step's passes over the bodies walk one small array instead of the scattered components.
#include <cstdint>

#include "engine/core/math.h"

class b2Body;

namespace engine {

class Rigidbody2D;
class Transform;

/// One body of the current Box2D world, at the index its Rigidbody2D keeps.
struct BodyStepState {
    /// The component owning the body.
    Rigidbody2D* rigidbody = nullptr;
    /// The component's transform (its object's, which lives as long as the component).
    Transform* transform = nullptr;
    /// The Box2D body, live for as long as the entry is listed.
    b2Body* body = nullptr;
    /// The transform's ChangeCount() when body and transform last agreed.
    std::uint64_t syncedChanges = 0;
    /// The transform's world position (m) and rotation (degrees) then.
    Vector2 syncedPos;
    float syncedRot = 0.0f;
    /// True while a MovePosition/MoveRotation may wait for the next step or run in it.
    bool moves = false;
    /// True while the body is enabled and not static, the only kind a step moves; kept by
    /// the component, which alone sets the body's type and enabled flag.
    bool inPlay = false;
};

}  // namespace engine
