/*
 * Builds, composes, inverts and takes apart 2x3 matrices whose columns (a, c) and (b, d) are the
 * mapped x and y axes.
 */
#include "engine/anim/affine2.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

Affine2 Affine2::FromTRS(Vector2 position, float degrees, Vector2 scale) {
    // With 90 degrees and scale (2, 3), x maps to about (0, 2) and y to (-3, 0).
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
}

Affine2 Affine2::Of(const Transform& t) {
    // Read back through the transform's own mapping so skew from non-uniform parents is kept.
    Vector2 o = t.TransformPoint({0.0f, 0.0f});
    Vector2 ex = t.TransformPoint({1.0f, 0.0f}) - o;
    Vector2 ey = t.TransformPoint({0.0f, 1.0f}) - o;
    return {ex.x, ey.x, ex.y, ey.y, o.x, o.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d,       a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

float Affine2::Rotation() const { return std::atan2(c, a) * kRad2Deg; }

Vector2 Affine2::Scale() const {
    float sx = std::sqrt(a * a + c * c);
    float sy = std::sqrt(b * b + d * d);
    // A mirror is always charged to y, so scale (-1, 1) reads back as (1, -1) with a half turn
    // from Rotation.
    if (a * d - b * c < 0.0f) sy = -sy;
    return {sx, sy};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    // Guards the divisions below; a uniform scale of 1e-7 already counts as singular.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

}  // namespace engine
