#pragma once
// TeleportObjectDelayed: one hole of a delayed teleport.
//
// A ball that falls into the hole (moving down in the hole frame, the local frame of the
// detector's box collider, y out of the hole) becomes a trigger and falls through the board.
// Once it has left the hole's trigger area below the hole, the linked exit takes it: the ball
// is frozen at the exit's spawn point, and Delay() seconds later released out of the exit
// hole with the speed it had, along the exit's up direction. It becomes solid again once the
// whole ball is above the exit's rim; a ball that has not got clear within 2 s of summed
// frame time stays a trigger and the error "Похоже засосало :)" is logged. A ball that leaves
// the entrance's trigger area above that lower bound (sideways or back up) is made solid
// again and stays where it is. The ball is the same object throughout.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/gameplay/i_teleport_delayed.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class SceneObject;
}  // namespace engine

namespace kelvane {

class CollisionDetector;
class IBallObject;

class TeleportObjectDelayed : public engine::Component, public ITeleportDelayed {
public:
    ENGINE_COMPONENT(TeleportObjectDelayed)

    /// Seconds of summed frame time a released ball has to get clear of the exit's rim.
    static constexpr float ClearTimeout = 2.0f;

    void Visit(engine::FieldVisitor& v) override;
    /// Finds the box collider on the detector's object.
    void Awake() override;
    /// Listens to the hole's trigger area.
    void OnEnable() override;
    void OnDisable() override;

    void Teleport(IBallObject& ballObject) override;

    /// Seconds a ball waits at this exit before it is released; 1 by default.
    float Delay() const { return _delay; }
    void SetDelay(float seconds) { _delay = seconds; }
    /// The exit for balls that fall through this hole.
    TeleportObjectDelayed* LinkedTeleport() const { return _linkedTeleport.Get(); }

private:
    void OnHoleEnter(engine::Collider2D& other);
    void OnHoleExit(engine::Collider2D& other);
    void Release(engine::Ref<engine::Component> ball, float speed);
    IBallObject* Ball() const;
    void ShowMask(bool show);

    engine::Ref<TeleportObjectDelayed> _linkedTeleport;
    float _delay = 1.0f;
    engine::Ref<CollisionDetector> _holeCollisionDetector;
    engine::Ref<engine::SceneObject> _maskObject;
    engine::Ref<engine::SceneObject> _spawnPoint;
    engine::Ref<engine::Component> _ballObject;  // the ball handled last (an IBallObject)
    engine::Ref<engine::BoxCollider2D> _holeCollider;

    engine::Ref<CollisionDetector> _subscribedTo;  // the detector the tokens belong to
    engine::EventToken _enterToken = 0;
    engine::EventToken _exitToken = 0;
};

}  // namespace kelvane
