#pragma once
// EdgeCollider2D: an open line of connected segments (a chain), solid from both sides.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(EdgeCollider2D)

    /// The line's points in the object's local space (m); at least two distinct points.
    /// Bodies slide smoothly over the joints between segments. (-0.5, 0) to (0.5, 0) by
    /// default.
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    /// Thickness added around the line on each side (m); 0 by default.
    float EdgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

    void Visit(FieldVisitor& v) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float _edgeRadius = 0.0f;
};

}  // namespace engine
