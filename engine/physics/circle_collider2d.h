#pragma once
// CircleCollider2D: a disc.
#include "engine/content/type_registry.h"
#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(CircleCollider2D)

    /// Radius in the object's local space (m), 0.5 by default; the larger of the world
    /// scale's axes applies.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void Visit(FieldVisitor& v) override;

protected:
    void BuildShapes(ShapeBuilder& builder) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
