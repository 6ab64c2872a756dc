#pragma once
// Pose2D: a transform's world placement as the physics reads it every step.
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

/// World position (m), rotation (degrees) and scale of a transform.
struct Pose2D {
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};

    /// Reads the placement. A root object's world values are its local ones, read without
    /// recomputing its world matrix (which a body's move leaves to be recomputed on demand).
    static Pose2D Of(const Transform& t) {
        if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        return {t.Position(), t.Rotation(), t.LossyScale()};
    }
};

}  // namespace engine
