#pragma once
// Rect: an axis-aligned rectangle by its lower-left corner and size (y up).
#include <algorithm>

#include "engine/core/affine2.h"
#include "engine/core/math.h"

namespace engine {

/// An axis-aligned rectangle: x, y is the lower-left corner (y up), width and height its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;

    /// The lower-left corner.
    constexpr Vector2 Min() const { return {x, y}; }
    /// The upper-right corner.
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when the point lies inside or on the edge.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    /// The overlap of two rectangles; zero-sized (at the nearer corner) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.width, b.x + b.width);
        float y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    /// The axis-aligned bounds of this rectangle's corners mapped by m.
    Rect Mapped(const Affine2& m) const {
        const Vector2 c[4] = {m.Apply({x, y}), m.Apply({x, y + height}),
                              m.Apply({x + width, y + height}), m.Apply({x + width, y})};
        Vector2 lo = c[0], hi = c[0];
        for (const Vector2& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return FromCorners(lo, hi);
    }
    /// The rectangle spanning two corner points in any order.
    static Rect FromCorners(Vector2 a, Vector2 b) {
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }
};

}  // namespace engine
