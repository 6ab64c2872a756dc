#pragma once
// Destroyer: a hazard. A ball entering its detector's trigger area makes the hit effect show
// in the ball's colour for 1 s and raises OnDestroyAction; the ball itself is left to the
// board's Level. Anything that is not a ball is ignored, and so is every hit while no
// effect template is set.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/gameplay/i_destroyer.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

namespace kelvane {

class CollisionDetector;

class Destroyer : public engine::Component, public IDestroyer {
public:
    ENGINE_COMPONENT(Destroyer)

    /// Seconds the hit effect lives.
    static constexpr float EffectSeconds = 1.0f;

    /// Declares _collisionDetector, _fxTemplate and _fxTransform.
    void Visit(engine::FieldVisitor& v) override;
    /// Subscribes the hit handler to the detector's trigger entries.
    void OnEnable() override;
    void OnDisable() override;

    engine::Event<>& OnDestroyAction() override { return _onDestroyAction; }

    /// The hit effect cloned at the latest hit (empty before the first or once removed).
    engine::SceneObject* FxObject() const { return _fxObject.Get(); }

private:
    void OnHit(engine::Collider2D& other);

    engine::Ref<CollisionDetector> _collisionDetector;
    engine::TemplateRef<engine::SceneObject> _fxTemplate;
    engine::Ref<engine::SceneObject> _fxTransform;
    engine::Event<> _onDestroyAction;
    engine::Ref<engine::SceneObject> _fxObject;
    engine::EventToken _hitToken = 0;
    engine::Ref<CollisionDetector> _subscribedTo;  // the detector _hitToken belongs to
};

}  // namespace kelvane
