/*
 * Switches off the hinge's limits on a collision, with a flag that makes later collisions return
 * at once.
 */
#include "game/sandbox/spin_on_hit.h"

#include "engine/core/scene_object.h"
#include "engine/physics/hinge_joint2d.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(SpinOnHit);

void SpinOnHit::OnCollisionEnter2D(const engine::Collision2D&) {
    if (_released) return;
    if (auto* hinge = GetComponent<engine::HingeJoint2D>()) {
        hinge->SetUseLimits(false);
        // Set only when a hinge was found; without one, the next collision looks again.
        _released = true;
    }
}

}  // namespace kelvane
