/*
 * Implements a chest that pays its coins into the saved balance. A click decides nothing here:
 * Clicked raises the event with this chest, and the subscriber chooses whether to call Unlock, on
 * this chest or on another one. Once cleared, the lock flag is not set again.
 */
#include "game/chest/chest_coins_item.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "engine/ui/label.h"
#include "game/foundation/common_routines.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ChestCoinsItem);
ENGINE_REGISTER_METHOD(ChestCoinsItem, Clicked);

namespace {
// Seconds between the opening and its vibration, so the pulse meets the open animation.
constexpr float kVibrationDelay = 0.3f;
}  // namespace

void ChestCoinsItem::Visit(engine::FieldVisitor& v) {
    v.Field("_cost", _cost);
    v.Field("_sprite", _sprite.PathField());
    v.Field("_animator", _animator);
    v.Field("_text", _text);
}

engine::EventToken ChestCoinsItem::AddOnClicked(ClickedCallback callback) {
    return _onClicked.Subscribe(std::move(callback));
}

void ChestCoinsItem::RemoveOnClicked(engine::EventToken token) {
    _onClicked.Unsubscribe(token);
}

const engine::Sprite* ChestCoinsItem::Sprite() const {
    return _sprite.Empty() ? nullptr : &_sprite;
}

void ChestCoinsItem::Unlock() {
    // Cleared at once and not when the animation ends, because the room counts its closed chests
    // right after this call.
    _isLocked = false;
    if (Saves::VibrationSetting().Value() > 0)
        StartRoutine(CommonRoutines::WaitSecs(
            kVibrationDelay, [] { engine::Haptics::Play(engine::EHapticPattern::Success); }));
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("open");
    // Each call pays the cost again, so a caller has to check IsLocked() before it opens a chest.
    Saves::SoftCurrency().Add(_cost);
}

void ChestCoinsItem::Hide() {
    Owner().SetActive(false);
}

void ChestCoinsItem::Show() {
    if (engine::Label* text = _text.Get()) text->SetText(std::to_string(_cost));
    Owner().SetActive(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("begin");
}

void ChestCoinsItem::Clicked() {
    _onClicked.Raise(*this);
}

}  // namespace kelvane
