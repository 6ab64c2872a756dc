#pragma once
// A 2D affine map (rotation, scale and translation as a 2x3 matrix): the placement of local
// points in world or pixel space.
#include "engine/core/math.h"

namespace engine {

class Transform;

/// Maps p to (a*x + b*y + tx, c*x + d*y + ty). The identity by default.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    /// Maps a point.
    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty};
    }
    /// Maps a direction (no translation).
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + b * v.y, c * v.x + d * v.y};
    }
    /// The map that applies `first`, then this one: (this * first)(p) == this(first(p)).
    constexpr Affine2 operator*(const Affine2& first) const {
        return {a * first.a + b * first.c,        a * first.b + b * first.d,
                c * first.a + d * first.c,        c * first.b + d * first.d,
                a * first.tx + b * first.ty + tx, c * first.tx + d * first.ty + ty};
    }
    /// Area scale of the map (its determinant).
    constexpr float Determinant() const { return a * d - b * c; }
    /// The image of the origin.
    constexpr Vector2 Position() const { return {tx, ty}; }
    /// Angle of the mapped x axis in degrees, in (-180, 180].
    float Rotation() const;
    /// Lengths of the mapped x and y axes; y is negative when the map mirrors.
    Vector2 Scale() const;
    /// The inverse map; the identity when this one is singular.
    Affine2 Inverse() const;

    /// Translate after rotating (degrees, counter-clockwise) after scaling: T*R*S.
    static Affine2 TRS(Vector2 position, float degrees, Vector2 scale);
    /// The object's local-to-world map, exactly as Transform::TransformPoint places points.
    static Affine2 FromTransform(const Transform& t);
};

}  // namespace engine
