/*
 * Turns collider geometry into Box2D shapes in a body's frame. The constructor folds the object's
 * local-to-world conversion and the inverse of the body's placement into one affine map, which
 * ToBody applies. AddCircle, AddConvex and AddChain collect finished shapes in _shapes, and return
 * false without adding any when the input cannot make a usable one. AddCircle maps its centre
 * itself, while the other two expect points already in the body's frame.
 */
#include "engine/physics/shape_builder.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ShapeBuilder::ShapeBuilder(const Transform& object, Vector2 offset, b2Vec2 bodyPosition,
                           float bodyAngle)
    : _offset(offset) {
    // Local -> world from the transform's own conversions, then world -> body.
    Vector2 o = object.TransformPoint({0, 0});
    // Differences from the image of the origin, so the axes carry rotation and scale but no
    // translation.
    Vector2 ex = object.TransformPoint({1, 0}) - o;
    Vector2 ey = object.TransformPoint({0, 1}) - o;
    // The negative angle undoes the body's rotation: with the body at 90 degrees, the world
    // direction (0, 1) becomes (1, 0).
    float c = std::cos(-bodyAngle), s = std::sin(-bodyAngle);
    auto rot = [c, s](Vector2 v) { return Vector2{c * v.x - s * v.y, s * v.x + c * v.y}; };
    Vector2 bx = rot(ex), by = rot(ey);
    Vector2 bt = rot(o - Vector2{bodyPosition.x, bodyPosition.y});
    _a = bx.x;
    _c = bx.y;
    _b = by.x;
    _d = by.y;
    _tx = bt.x;
    _ty = bt.y;
    Vector2 ls = object.LossyScale();
    // A circle cannot be stretched unevenly, so lengths take the larger factor: a scale of (2, -3)
    // gives 3.
    _scale = std::max(std::fabs(ls.x), std::fabs(ls.y));
}

b2Vec2 ShapeBuilder::ToBody(Vector2 local) const {
    // The offset is in local space, so it is added before the map and is scaled and turned with
    // the point.
    Vector2 p = local + _offset;
    return {_a * p.x + _b * p.y + _tx, _c * p.x + _d * p.y + _ty};
}

float ShapeBuilder::ScaleLength(float length) const {
    return std::fabs(length) * _scale;
}

bool ShapeBuilder::AddCircle(Vector2 localCenter, float radius) {
    float r = ScaleLength(radius);
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(r > b2_linearSlop * 0.5f)) return false;
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = ToBody(localCenter);
    shape->m_radius = r;
    _shapes.push_back(std::move(shape));
    return true;
}

namespace {

// The convex hull the way b2PolygonShape::Set computes it (same welding and wrapping), so
// that the check here agrees with what Box2D will accept.
std::vector<b2Vec2> Hull(const std::vector<b2Vec2>& in) {
    std::vector<b2Vec2> ps;
    // Squared to match b2DistanceSquared: at the default slop of 0.005 m, points closer than 2.5
    // mm merge into the first.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (const b2Vec2& v : in) {
        bool unique = true;
        for (const b2Vec2& q : ps)
            if (b2DistanceSquared(v, q) < weld) {
                unique = false;
                break;
            }
        if (unique) ps.push_back(v);
    }
    const int n = static_cast<int>(ps.size());
    if (n < 3) return {};
    // Wrapping starts at the rightmost point, the lowest one on a tie, which is sure to be a
    // corner of the hull.
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[static_cast<std::size_t>(i)].x;
        if (x > x0 ||
            (x == x0 && ps[static_cast<std::size_t>(i)].y < ps[static_cast<std::size_t>(i0)].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int> hull;
    int ih = i0;
    for (;;) {
        if (static_cast<int>(hull.size()) > n) return {};  // numerical trouble: give up
        hull.push_back(ih);
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // An edge from the current corner to itself has no direction, so the next candidate
            // takes its place.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[static_cast<std::size_t>(ie)] - ps[static_cast<std::size_t>(hull.back())];
            b2Vec2 v = ps[static_cast<std::size_t>(j)] - ps[static_cast<std::size_t>(hull.back())];
            float c = b2Cross(r, v);
            // A negative cross product puts j to the right of the candidate edge. Taking it each
            // time leaves the other points on the left, so the hull runs counter-clockwise.
            if (c < 0.0f) ie = j;
            // Of points in one line the farthest wins, which drops corners in the middle of a
            // straight edge.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    std::vector<b2Vec2> out;
    for (int i : hull) out.push_back(ps[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace

bool ShapeBuilder::AddConvex(const std::vector<b2Vec2>& bodyPoints, float radius) {
    std::vector<b2Vec2> hull = Hull(bodyPoints);
    // Checked here because b2PolygonShape::Set asserts on a count outside this range.
    if (hull.size() < 3 || hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    // The cross products sum to twice the area. A triangle 0.1 m long and 0.00001 m high gives
    // 1e-6, so its area of 5e-7 is refused.
    float area2 = 0.0f;
    for (std::size_t i = 0; i < hull.size(); ++i)
        area2 += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    // Below a square millimetre the solver cannot do anything sensible with it.
    if (std::fabs(area2) * 0.5f < 1e-6f) return false;
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(hull.data(), static_cast<int32>(hull.size()));
    shape->m_radius = std::max(radius, b2_polygonRadius);
    _shapes.push_back(std::move(shape));
    return true;
}

bool ShapeBuilder::AddChain(const std::vector<b2Vec2>& bodyPoints, float radius) {
    std::vector<b2Vec2> pts;
    // CreateChain asserts on neighbours within b2_linearSlop of each other. Each point is compared
    // with the last one kept, so an outline may still return to its start.
    for (const b2Vec2& v : bodyPoints)
        if (pts.empty() || b2DistanceSquared(v, pts.back()) > b2_linearSlop * b2_linearSlop)
            pts.push_back(v);
    if (pts.size() < 2) return false;
    // Box2D chains collide from their right side only; a second chain running the other
    // way makes the line solid from both sides while keeping the smooth joints.
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t n = pts.size();
        // The ghost points carry the end segments straight on: for (0, 0) and (1, 0) they are (-1,
        // 0) and (2, 0).
        b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
        b2Vec2 next = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
        auto shape = std::make_unique<b2ChainShape>();
        shape->CreateChain(pts.data(), static_cast<int32>(n), prev, next);
        shape->m_radius = std::max(radius, b2_polygonRadius);
        _shapes.push_back(std::move(shape));
        // CreateChain has copied the points, so the list can be turned round in place for the
        // second pass.
        std::reverse(pts.begin(), pts.end());
    }
    return true;
}

}  // namespace engine
