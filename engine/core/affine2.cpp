/*
 * Splits 2D maps into rotation and scale, inverts them, and builds them from such parts or from a
 * Transform.
 */
#include "engine/core/affine2.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

float Affine2::Rotation() const { return std::atan2(c, a) * kRad2Deg; }

Vector2 Affine2::Scale() const {
    float sx = std::sqrt(a * a + c * c);
    float sy = std::sqrt(b * b + d * d);
    // A mirror is always put on y, so a scale of (-1, 1) reads back as (1, -1) with half a turn of
    // rotation.
    if (Determinant() < 0.0f) sy = -sy;
    return {sx, sy};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the negated offset run through the inverted matrix, so (tx, ty) maps back
    // to the origin.
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

Affine2 Affine2::TRS(Vector2 position, float degrees, Vector2 scale) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
}

Affine2 Affine2::FromTransform(const Transform& t) {
    // Three sampled points give the map the transform itself uses, parents (and any skew
    // from non-uniform parent scale) included.
    Vector2 o = t.TransformPoint({0.0f, 0.0f});
    Vector2 x = t.TransformPoint({1.0f, 0.0f}) - o;
    // Taking off the origin's image leaves the pure axis images, which become the matrix columns.
    Vector2 y = t.TransformPoint({0.0f, 1.0f}) - o;
    return {x.x, y.x, x.y, y.y, o.x, o.y};
}

}  // namespace engine
