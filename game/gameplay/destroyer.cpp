/*
 * Reacts to a ball entering the watched detector's trigger by showing a copy of an effect in the
 * ball's colour, raising _onDestroyAction and starting a wait of EffectSeconds that ends in a
 * removal. The subscription lives from OnEnable to OnDisable, with _subscribedTo and _hitToken
 * kept together to end it. The ball itself is only read here.
 */
#include "game/gameplay/destroyer.h"

#include "engine/content/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/renderer_component.h"
#include "game/foundation/common_routines.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/collision_detector.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Destroyer);

void Destroyer::Visit(engine::FieldVisitor& v) {
    v.Field("_collisionDetector", _collisionDetector);
    v.Field("_fxTemplate", _fxTemplate);
    v.Field("_fxTransform", _fxTransform);
}

void Destroyer::OnEnable() {
    CollisionDetector* detector = _collisionDetector.Get();
    if (!detector) return;
    _hitToken = detector->TriggerEnterEvent.Subscribe([this](engine::Collider2D& other) { OnHit(other); });
    _subscribedTo.Reset(detector);
}

void Destroyer::OnDisable() {
    // A detector destroyed first took its event, and our subscription, with it.
    if (CollisionDetector* detector = _subscribedTo.Get())
        detector->TriggerEnterEvent.Unsubscribe(_hitToken);
    // Cleared so that a second OnDisable finds nothing to unsubscribe.
    _subscribedTo.Reset();
    _hitToken = 0;
}

void Destroyer::OnHit(engine::Collider2D& other) {
    const BallObject* ball = other.Owner().GetComponent<BallObject>();
    if (!ball) return;
    engine::SceneObject* prototype = _fxTemplate.Prototype();
    // Without a template the hit ends here, and _onDestroyAction is not raised either.
    if (!prototype) return;

    engine::Transform* parent = _fxTransform ? &_fxTransform->GetTransform() : nullptr;
    engine::SceneObject* fx = engine::Instantiate(prototype, parent, true);
    if (!fx) return;
    _fxObject.Reset(fx);
    // Set after parenting, so the effect starts at the destroyer's own position, whatever place
    // its parent has.
    fx->GetTransform().SetPosition(GetTransform().Position());
    const engine::Color color = ball->BallColor();
    for (auto* r : fx->GetComponentsInChildren<engine::RendererComponent>(true))
        r->SetPropertyColor("_Color", color);
    fx->SetActive(true);

    _onDestroyAction.Raise();

    // Each hit's wait removes whichever effect is the newest when it ends.
    StartRoutine(CommonRoutines::WaitSecs(EffectSeconds, [this] {
        if (engine::SceneObject* latest = _fxObject.Get()) engine::SceneObject::Destroy(latest);
    }));
}

}  // namespace kelvane
