#pragma once
// PolygonCollider2D: a solid outline of any simple polygon.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(PolygonCollider2D)

    /// The outline in the object's local space (m), in either winding. A concave outline
    /// is split into convex pieces; one that crosses itself, or has fewer than three
    /// distinct corners, makes no shape and logs an error naming the object.
    /// A unit square by default.
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

    void Visit(FieldVisitor& v) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
