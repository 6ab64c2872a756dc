/*
 * Turns a stored outline into convex Box2D shapes. BuildShapes maps the points into the body's
 * frame, has ConvexDecomposition split them there into pieces of at most b2_maxPolygonVertices
 * corners, and hands each piece to the ShapeBuilder. SetPoints replaces the outline and then
 * reports it through ShapeChanged.
 */
#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_common.h>
#include <box2d/b2_math.h>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/shape_builder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PolygonCollider2D);

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // Split in the body's frame, where the welding distance is in metres.
    std::vector<Vector2> outline;
    outline.reserve(_points.size());
    for (Vector2 p : _points) {
        b2Vec2 q = builder.ToBody(p);
        outline.push_back({q.x, q.y});
    }
    std::vector<std::vector<Vector2>> pieces;
    auto result = ConvexDecomposition::Split(outline, b2_maxPolygonVertices, b2_linearSlop, pieces);
    if (result == ConvexDecomposition::Result::SelfIntersecting) {
        Log::Error("PolygonCollider2D on '" + Path() +
                   "': the outline crosses itself; it has no shape");
        return;
    }
    if (result != ConvexDecomposition::Result::Ok) {
        // The count logged is of the points as given: four points in two coinciding pairs are
        // reported as 4, though only two corners are distinct.
        Log::Error("PolygonCollider2D on '" + Path() + "': the outline has " +
                   std::to_string(_points.size()) +
                   " points but fewer than three distinct corners; it has no shape");
        return;
    }
    for (const auto& piece : pieces) {
        std::vector<b2Vec2> pts;
        for (Vector2 p : piece) pts.push_back({p.x, p.y});
        // AddConvex raises the radius of 0 to b2_polygonRadius.
        builder.AddConvex(pts, 0.0f);  // slivers too thin to simulate are left out
    }
}

void PolygonCollider2D::Visit(FieldVisitor& v) {
    Collider2D::Visit(v);
    v.Field("points", _points);
}

}  // namespace engine
