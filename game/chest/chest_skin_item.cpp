/*
 * A chest whose prize is a store skin. Picture and price are read from the skin asset on each
 * call, and availability comes from the skin's saved lock. Unlock() clears that saved lock, so a
 * template with the same skin no longer counts as available afterwards.
 */
#include "game/chest/chest_skin_item.h"

#include "engine/anim/animator.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "engine/ui/image.h"
#include "game/foundation/common_routines.h"
#include "game/foundation/saves.h"
#include "game/store/skin_item_settings.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ChestSkinItem);
ENGINE_REGISTER_METHOD(ChestSkinItem, Clicked);

namespace {
// Seconds between the opening and its vibration, so the pulse meets the open animation.
constexpr float kVibrationDelay = 0.3f;
}  // namespace

void ChestSkinItem::Visit(engine::FieldVisitor& v) {
    v.Field("_holeSettings", _holeSettings);
    v.Field("_preview", _preview);
    v.Field("_animator", _animator);
}

const SkinItemSettings* ChestSkinItem::Skin() const {
    return _holeSettings.Get();
}

// The preview keeps the picture it has when the image, the skin or the skin's picture is missing.
void ChestSkinItem::OnEnable() {
    engine::Image* preview = _preview.Get();
    const engine::Sprite* sprite = Sprite();
    if (preview && sprite) preview->SetSprite(sprite->Path());
}

engine::EventToken ChestSkinItem::AddOnClicked(ClickedCallback callback) {
    return _onClicked.Subscribe(std::move(callback));
}

void ChestSkinItem::RemoveOnClicked(engine::EventToken token) {
    _onClicked.Unsubscribe(token);
}

const engine::Sprite* ChestSkinItem::Sprite() const {
    const SkinItemSettings* skin = Skin();
    return skin ? skin->Sprite() : nullptr;
}

int ChestSkinItem::Cost() const {
    const SkinItemSettings* skin = Skin();
    return skin ? skin->Price() : 0;
}

// Reads the saved lock, not _isLocked: the first belongs to the skin and outlasts the room, the
// second only to this chest.
bool ChestSkinItem::IsAvailable() const {
    const SkinItemSettings* skin = Skin();
    return skin && Saves::StoreItem(*skin).IsLocked();
}

void ChestSkinItem::Unlock() {
    // Without a skin the saves stay untouched, but the chest still opens and plays its animation.
    if (const SkinItemSettings* skin = Skin()) {
        Saves::StoreItem(*skin).SetIsLocked(false);
        Saves::SelectedStoreItem().SetValue(skin->Id());
    }
    _isLocked = false;
    // The routine delays only the vibration; the trigger below fires without waiting for it.
    if (Saves::VibrationSetting().Value() > 0)
        StartRoutine(CommonRoutines::WaitSecs(
            kVibrationDelay, [] { engine::Haptics::Play(engine::EHapticPattern::Success); }));
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("open");
}

void ChestSkinItem::Hide() {
    Owner().SetActive(false);
}

void ChestSkinItem::Show() {
    // Activation comes first, so the trigger is set on a chest that is already shown.
    Owner().SetActive(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("begin");
}

void ChestSkinItem::Clicked() {
    _onClicked.Raise(*this);
}

}  // namespace kelvane
