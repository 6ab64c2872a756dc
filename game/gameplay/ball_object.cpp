/*
 * Drives the ball through its physics body, collider and trail, which are looked up on the same
 * object, and turns trigger contacts into key and coin events. With the body, collider or skin
 * missing, the getters that need it give false, zero or white. Releasing and freezing go through
 * SetActive, which keeps _active in step with the body and the trail, while PlayDestroyEffect
 * stops the body without touching that flag.
 */
#include "game/gameplay/ball_object.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer_component.h"
#include "engine/render/trail_renderer.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_skin.h"
#include "game/store/skin_item_settings.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(BallObject);

namespace {
constexpr const char* kAllKeysCollectedError =
    "Вы собрали все ключи, однако на уровне появился ключ. Такого быть не должно";
}  // namespace

void BallObject::Visit(engine::FieldVisitor& v) {
    v.Field("_ballSkin", _ballSkin);
    v.Field("_fxDestroy", _fxDestroy);
}

// _active is left alone here and starts as false, which matches the frozen body, so a first
// SetActive(false) changes nothing.
void BallObject::Awake() {
    _rigidBody.Reset(GetComponent<engine::Rigidbody2D>());
    if (_rigidBody) _rigidBody->SetSimulated(false);
    _collider.Reset(GetComponent<engine::Collider2D>());
    // A copy of a released ball must hang frozen too, without a trail.
    if (auto* trail = Trail()) {
        trail->Clear();
        trail->SetEnabled(false);
    }
    if (!_rigidBody || !_collider || !Trail())
        engine::Log::Error("BallObject on " + Name() +
                           " needs a Rigidbody2D, a Collider2D and a TrailRenderer");
}

void BallObject::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::SceneObject& obj = other.Owner();
    // Compared with the tag in place: CompareTag would build a string for each name.
    const std::string& tag = obj.Tag();
    if (tag == GameConstants::KeyTag) {
        // Reaching the limit is only logged; the key is still reported.
        if (Saves::ChestKeys().Value() >= GameConstants::KeysMax)
            engine::Log::Error(kAllKeysCollectedError);
        OnKeyCollected.Raise(obj);
    } else if (tag == GameConstants::CoinTag) {
        OnCoinCollected.Raise(obj);
    }
}

engine::TrailRenderer* BallObject::Trail() const { return GetComponent<engine::TrailRenderer>(); }

bool BallObject::TriggerEnabled() const { return _collider && _collider->IsTrigger(); }

void BallObject::SetTriggerEnabled(bool value) {
    if (_collider) _collider->SetIsTrigger(value);
}

bool BallObject::ColliderEnabled() const { return _collider && _collider->Enabled(); }

void BallObject::SetColliderEnabled(bool value) {
    if (_collider) _collider->SetEnabled(value);
}

void BallObject::SetActive(bool value) {
    // Acting only on a change keeps a repeated SetActive(true) from wiping the trail of a ball in
    // flight.
    if (value != _active) {
        if (_rigidBody) _rigidBody->SetSimulated(value);
        if (auto* trail = Trail()) {
            // Emptied before the switch, so old points do not show when the trail comes back on.
            trail->Clear();
            trail->SetEnabled(value);
        }
    }
    _active = value;
}

engine::Vector2 BallObject::Velocity() const {
    return _rigidBody ? _rigidBody->Velocity() : engine::Vector2{};
}

void BallObject::SetVelocity(engine::Vector2 value) {
    if (_rigidBody) _rigidBody->SetVelocity(value);
}

engine::Vector2 BallObject::Size() const {
    return _collider ? _collider->Bounds().Size() : engine::Vector2{};
}

engine::Vector2 BallObject::Pos() const { return GetTransform().Position(); }

void BallObject::SetPos(engine::Vector2 value) { GetTransform().SetPosition(value); }

engine::Color BallObject::BallColor() const {
    const SkinItemSettings* skin = _ballSkin ? _ballSkin->CurrentSkin() : nullptr;
    return skin ? skin->Color() : engine::Color::White();
}

void BallObject::PlayDestroyEffect() {
    // Hides the look instead of destroying the component, so BallColor() below can still ask it
    // for the current skin.
    if (_ballSkin) _ballSkin->Owner().SetActive(false);
    if (auto* fx = _fxDestroy.Get()) {
        const engine::Color color = BallColor();
        for (auto* r : fx->GetComponentsInChildren<engine::RendererComponent>(true))
            r->SetPropertyColor("_Color", color);
        // Shown after the tinting, so the effect appears in the ball's colour from the start.
        fx->SetActive(true);
    }
    // Bypasses SetActive, so _active may stay true; SetActive(true) then does nothing, and the
    // body resumes only after a SetActive(false) first.
    if (_rigidBody) _rigidBody->SetSimulated(false);
}

}  // namespace kelvane
