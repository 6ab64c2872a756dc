/*
 * Passes trigger and collision notices on unchanged, each through its own event, so that other
 * components can react to contacts of an object they do not sit on; no state is kept here.
 */
#include "game/gameplay/collision_detector.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(CollisionDetector);

void CollisionDetector::OnTriggerEnter2D(engine::Collider2D& other) { TriggerEnterEvent.Raise(other); }

void CollisionDetector::OnTriggerExit2D(engine::Collider2D& other) { TriggerExitEvent.Raise(other); }

void CollisionDetector::OnCollisionEnter2D(const engine::Collision2D& collision) {
    CollisionEnterEvent.Raise(collision);
}

void CollisionDetector::OnCollisionExit2D(const engine::Collision2D& collision) {
    CollisionExitEvent.Raise(collision);
}

}  // namespace kelvane
