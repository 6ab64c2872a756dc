/*
 * Checks the tessellator's meshes by their area and index counts, not by a fixed list of
 * triangles. Area() measures an outline and MeshArea() the triangles made from it, and the fill
 * tests expect the two to agree. The stroke tests use MeshArea() too, against length times width.
 */
#include "engine/render/tessellator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Shoelace formula; the modulo closes the outline and fabs drops the winding. The L below sums to
// 6, so its area is 3.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return std::fabs(a) * 0.5f;
}

// Each triangle counts as positive, so overlapping ones add up instead of cancelling out.
float MeshArea(const Mesh& m) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p = m.positions[static_cast<std::size_t>(m.indices[i])];
        Vector2 q = m.positions[static_cast<std::size_t>(m.indices[i + 1])];
        Vector2 r = m.positions[static_cast<std::size_t>(m.indices[i + 2])];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}

class PolygonFill : public ::testing::TestWithParam<std::vector<Vector2>> {};

TEST_P(PolygonFill, TrianglesCoverExactlyThePolygon) {
    Mesh m;
    Tessellator::FillPolygon(GetParam(), m);
    // A simple polygon of n points splits into n - 2 triangles: 4 for the six-point L, so 12
    // indices.
    EXPECT_EQ(m.indices.size(), (GetParam().size() - 2) * 3);
    EXPECT_NEAR(MeshArea(m), Area(GetParam()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonFill,
    ::testing::Values(
        std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},  // L
        std::vector<Vector2>{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}},  // L, clockwise
        std::vector<Vector2>{{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // U
        std::vector<Vector2>{
            {0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}));  // star

TEST(Stroke, GivesTwoEdgePointsPerPointAtHalfTheWidth) {
    Mesh m;
    Tessellator::Stroke({{0, 0}, {2, 0}, {2, 2}}, 0.5f, nullptr, false, m);
    ASSERT_EQ(m.positions.size(), 6u);
    EXPECT_EQ(m.indices.size(), 12u);
    EXPECT_NEAR(m.positions[0].y, 0.25f, 1e-5f);
    EXPECT_NEAR(m.positions[1].y, -0.25f, 1e-5f);
    // The corner is mitred: its outer point sits diagonally off the corner.
    EXPECT_NEAR(m.positions[3].x, 2.25f, 1e-5f);
    EXPECT_NEAR(m.positions[3].y, -0.25f, 1e-5f);
    // What the mitre adds outside the corner it loses inside, so the area stays width times the
    // centre line's length, 2 + 2.
    EXPECT_NEAR(MeshArea(m), 0.5f * 4.0f, 1e-4f);
}

TEST(Stroke, RepeatedPointsAndTooFewPointsAreSafe) {
    Mesh m;
    Tessellator::Stroke({{1, 1}, {1, 1}, {1, 1}}, 1.0f, nullptr, false, m);
    EXPECT_TRUE(m.indices.empty());
    Tessellator::Stroke({{1, 1}}, 1.0f, nullptr, true, m);
    EXPECT_TRUE(m.indices.empty());
    // The repeated start gives a segment without a direction, which must not turn into NaN.
    // Earlier calls left no indices, so the area is this stroke's alone: 1 x 1.
    Tessellator::Stroke({{0, 0}, {0, 0}, {1, 0}}, 1.0f, nullptr, false, m);
    for (Vector2 p : m.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(MeshArea(m), 1.0f, 1e-4f);
}

}  // namespace
