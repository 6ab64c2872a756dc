#pragma once
// The result of a ray cast against the colliders.
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Where a ray met a collider.
struct RaycastHit2D {
    /// The collider hit; reads empty once it is destroyed.
    Ref<Collider2D> collider;
    /// Its body, empty for a body-less collider.
    Ref<Rigidbody2D> rigidbody;
    /// World point where the ray entered the shape (m).
    Vector2 point;
    /// Unit surface normal at the point, facing the ray's origin side.
    Vector2 normal;
    /// Distance from the ray's origin to the point (m).
    float distance = 0.0f;
    /// distance divided by the ray's length, in [0, 1].
    float fraction = 0.0f;
};

}  // namespace engine
