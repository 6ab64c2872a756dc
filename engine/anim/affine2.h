#pragma once
// A 2D affine transform (rotation, scale and translation as a 2x3 matrix).
#include "engine/core/math.h"

namespace engine {

class Transform;

/// Maps p to (a·x + b·y + tx, c·x + d·y + ty). The identity by default.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    /// Translation, then rotation (degrees, counter-clockwise), then scale: T·R·S.
    static Affine2 FromTRS(Vector2 position, float degrees, Vector2 scale);
    /// The world placement of a scene object's transform, skew included.
    static Affine2 Of(const Transform& t);

    /// The composition "first o, then this": (this * o)(p) == this(o(p)).
    Affine2 operator*(const Affine2& o) const;

    Vector2 TransformPoint(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// Applies the linear part only (directions and offsets).
    Vector2 TransformVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    /// The image of the origin.
    Vector2 Position() const { return {tx, ty}; }
    /// Angle of the mapped x axis in degrees, in (-180, 180].
    float Rotation() const;
    /// Lengths of the mapped x and y axes; y is negative when the transform mirrors.
    Vector2 Scale() const;
    /// The inverse transform; the identity when this one is singular.
    Affine2 Inverse() const;
};

}  // namespace engine
