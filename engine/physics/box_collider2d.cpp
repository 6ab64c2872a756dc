/*
 * Builds a rectangle as one convex shape from a size and a rounding radius; each setter stores its
 * value and then has the base class rebuild the shapes of a live collider.
 */
#include "engine/physics/box_collider2d.h"

#include <box2d/b2_math.h>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/physics/shape_builder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vector2 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    _edgeRadius = radius < 0.0f ? 0.0f : radius;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // The corners run counterclockwise around the local origin: size 2 x 1 gives (-1, -0.5), (1,
    // -0.5), (1, 0.5) and (-1, 0.5).
    const float hx = _size.x * 0.5f, hy = _size.y * 0.5f;
    std::vector<b2Vec2> corners = {builder.ToBody({-hx, -hy}), builder.ToBody({hx, -hy}),
                                   builder.ToBody({hx, hy}), builder.ToBody({-hx, hy})};
    if (!builder.AddConvex(corners, builder.ScaleLength(_edgeRadius)))
        Log::Error("BoxCollider2D on '" + Path() + "': size " + std::to_string(_size.x) + " x " +
                   std::to_string(_size.y) + " at this scale is too small; it has no shape");
}

void BoxCollider2D::Visit(FieldVisitor& v) {
    Collider2D::Visit(v);
    v.Field("size", _size);
    v.Field("edgeRadius", _edgeRadius);
}

}  // namespace engine
