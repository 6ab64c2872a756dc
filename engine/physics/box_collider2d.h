#pragma once
// BoxCollider2D: a rectangle, optionally with rounded corners.
#include "engine/content/type_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(BoxCollider2D)

    /// Width and height in the object's local space (m, before scale); 1 x 1 by default.
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size);
    /// Rounding radius (m) added around the box on every side; 0 by default.
    float EdgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float radius);

    void Visit(FieldVisitor& v) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    Vector2 _size{1.0f, 1.0f};
    float _edgeRadius = 0.0f;
};

}  // namespace engine
