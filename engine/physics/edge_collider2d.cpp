/*
 * Describes an open line to the physics as a chain. The setters store their value and then call
 * ShapeChanged, while BuildShapes passes the points and radius, converted by the builder, to
 * AddChain.
 */
#include "engine/physics/edge_collider2d.h"

#include <box2d/b2_math.h>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/physics/shape_builder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    // A negative radius is stored as 0.
    _edgeRadius = radius < 0.0f ? 0.0f : radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& builder) const {
    std::vector<b2Vec2> pts;
    pts.reserve(_points.size());
    for (Vector2 p : _points) pts.push_back(builder.ToBody(p));
    // When the builder refuses the chain, the collider stays without a shape and only the log
    // tells.
    if (!builder.AddChain(pts, builder.ScaleLength(_edgeRadius)))
        Log::Error("EdgeCollider2D on '" + Path() + "': needs two distinct points, has " +
                   std::to_string(_points.size()) + "; it has no shape");
}

void EdgeCollider2D::Visit(FieldVisitor& v) {
    Collider2D::Visit(v);
    v.Field("points", _points);
    v.Field("edgeRadius", _edgeRadius);
}

}  // namespace engine
