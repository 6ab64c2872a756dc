#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned bounding box in world units (m). An empty box has min == max.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    /// The middle of the box.
    Vector2 Center() const { return (min + max) * 0.5f; }
    /// Width and height (m).
    Vector2 Size() const { return max - min; }
    /// Half the size (m).
    Vector2 Extents() const { return Size() * 0.5f; }
    /// True when the point lies inside or on the border.
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    /// True when the two boxes overlap or touch.
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    /// Grows the box to include the other one.
    void Encapsulate(const Bounds2D& o) {
        min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y)};
        max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y)};
    }
};

}  // namespace engine
