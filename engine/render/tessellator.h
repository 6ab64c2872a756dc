#pragma once
// Turns shapes into triangles: outlines of the basic shapes, fills and strokes.
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Triangles over a list of points: every three indices make one triangle.
struct Mesh {
    std::vector<Vector2> positions;
    std::vector<int> indices;
    void Clear() {
        positions.clear();
        indices.clear();
    }
};

/// Shape geometry in local units, counter-clockwise, centred on the origin.
class Tessellator {
public:
    /// Appends the corners of a circle of the radius with the segment count (3..256).
    static void CircleOutline(float radius, int segments, std::vector<Vector2>& out);
    /// Appends the four corners of a box of the size.
    static void BoxOutline(Vector2 size, std::vector<Vector2>& out);
    /// Appends the outline of a box whose corners are quarter circles of the radius
    /// (clamped to half the shorter side); segments count a full circle.
    static void RoundedBoxOutline(Vector2 size, float cornerRadius, int segments,
                                  std::vector<Vector2>& out);
    /// Appends the outline of a capsule filling the size: round ends on the longer axis.
    static void CapsuleOutline(Vector2 size, int segments, std::vector<Vector2>& out);

    /// Fills a convex outline as a fan; replaces out.
    static void FillConvex(const std::vector<Vector2>& outline, Mesh& out);
    /// Fills any simple polygon (either winding) by ear clipping; replaces out. A polygon
    /// that crosses itself falls back to a fan. Fewer than 3 points give no triangles.
    static void FillPolygon(const std::vector<Vector2>& points, Mesh& out);
    /// A stroke along the points, width wide (or widths[i] at point i when widths is not
    /// null), with mitred joins; replaces out. Point i gives positions 2i and 2i+1 (its
    /// left and right edge), so callers can colour the stroke per point. Closed joins the
    /// last point to the first. Fewer than 2 distinct points give no triangles.
    static void Stroke(const std::vector<Vector2>& points, float width, const float* widths,
                       bool closed, Mesh& out);
};

}  // namespace engine
