#pragma once
// RotateOnTouch: a hinged part of the board that keeps its angle limits until something
// hits it, and turns freely from then on.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Collider2D;
class HingeJoint2D;
}  // namespace engine

namespace kelvane {

class RotateOnTouch : public engine::Component {
public:
    ENGINE_COMPONENT(RotateOnTouch)

    /// Declares _hingeJointRoot.
    void Visit(engine::FieldVisitor& v) override;
    /// Finds the first collider on the object or its children.
    void Awake() override;
    /// Switches the hinge's limits off for good.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// The part's collider, found at creation (may be empty).
    engine::Collider2D* PartCollider() const { return _collider.Get(); }

private:
    engine::Ref<engine::HingeJoint2D> _hingeJointRoot;
    engine::Ref<engine::Collider2D> _collider;
};

}  // namespace kelvane
