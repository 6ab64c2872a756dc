/*
 * Frees a hinge from its angle limits on a collision. Nothing here switches them on again, so
 * further hits only repeat the setting, and an empty hinge reference is passed over.
 */
#include "game/gameplay/rotate_on_touch.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(RotateOnTouch);

void RotateOnTouch::Visit(engine::FieldVisitor& v) {
    v.Field("_hingeJointRoot", _hingeJointRoot);
}

void RotateOnTouch::Awake() {
    _collider.Reset(Owner().GetComponentInChildren<engine::Collider2D>(true));
}

void RotateOnTouch::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
    if (engine::HingeJoint2D* hinge = _hingeJointRoot.Get()) hinge->SetUseLimits(false);
}

}  // namespace kelvane
