/*
 * Gives the collider base one circle made from a stored radius; changing that radius makes the
 * base rebuild the shapes of a live collider.
 */
#include "engine/physics/circle_collider2d.h"

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/physics/shape_builder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& builder) const {
    // The local radius goes in unscaled; a refused circle is logged and leaves no fixture.
    if (!builder.AddCircle({0.0f, 0.0f}, _radius))
        Log::Error("CircleCollider2D on '" + Path() + "': radius " + std::to_string(_radius) +
                   " at this scale is too small; it has no shape");
}

void CircleCollider2D::Visit(FieldVisitor& v) {
    Collider2D::Visit(v);
    v.Field("radius", _radius);
}

}  // namespace engine
