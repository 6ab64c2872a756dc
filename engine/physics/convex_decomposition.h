#pragma once
// ConvexDecomposition: splits a simple polygon into convex pieces for the physics shapes.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ConvexDecomposition {
public:
    enum class Result {
        Ok,
        TooFewPoints,      ///< fewer than three distinct corners, or no area
        SelfIntersecting,  ///< two edges of the outline cross or touch
    };

    /// Splits the outline (either winding; a repeated closing point is allowed) into convex
    /// pieces of at most maxVertices corners each, counter-clockwise. Corners closer than
    /// weldDistance (m) to the previous one and corners on a straight line are dropped.
    /// A convex outline within maxVertices comes back as one piece.
    static Result Split(const std::vector<Vector2>& outline, int maxVertices, float weldDistance,
                        std::vector<std::vector<Vector2>>& pieces);
};

}  // namespace engine
