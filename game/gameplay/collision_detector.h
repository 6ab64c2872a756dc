#pragma once
// CollisionDetector: forwards the contact notices of the colliders on its object to whoever
// subscribes (hazards, levers, teleports, trampolines). Without listeners it does nothing.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace kelvane {

class CollisionDetector : public engine::Component {
public:
    ENGINE_COMPONENT(CollisionDetector)

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    /// Another collider entered a trigger of this object; the argument is the other collider.
    engine::Event<engine::Collider2D&> TriggerEnterEvent;
    /// Another collider left a trigger of this object.
    engine::Event<engine::Collider2D&> TriggerExitEvent;
    /// A collision with this object began; the record holds the contact points and normal.
    engine::Event<const engine::Collision2D&> CollisionEnterEvent;
    /// A collision with this object ended (no contact points).
    engine::Event<const engine::Collision2D&> CollisionExitEvent;
};

}  // namespace kelvane
