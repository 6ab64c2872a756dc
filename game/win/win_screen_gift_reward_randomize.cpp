/*
 * Decides and pays the gift's prize in OnEnable, so activating the object is itself the draw.
 * DrawSkin only picks and changes nothing; its null result means coins. GrantSkin and GrantCoins
 * then update the saves, views and buttons.
 */
#include "game/win/win_screen_gift_reward_randomize.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/foundation/saves.h"
#include "game/store/skin_item_settings.h"
#include "game/win/previous_level.h"
#include "game/win/win_screen_next_level_button.h"
#include "game/win/win_screen_x2_button.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenGiftRewardRandomize);

void WinScreenGiftRewardRandomize::Visit(engine::FieldVisitor& v) {
    v.Field("_skinReward", _skinReward);
    v.Field("_skinPreview", _skinPreview);
    v.Field("_skins", _skins);
    v.Field("_skinChance", _skinChance);
    v.Field("_starReward", _starReward);
    v.Field("_winScreenX2Button", _winScreenX2Button);
    v.Field("_playButton", _playButton);
}

void WinScreenGiftRewardRandomize::OnEnable() {
    // Cleared before the draw so that a coin prize leaves the id empty instead of keeping the
    // previous skin's.
    _grantedSkinId.clear();
    const SkinItemSettings* skin = PreviousLevel::WasBonus() ? nullptr : DrawSkin();
    if (skin)
        GrantSkin(*skin);
    else
        GrantCoins();
}

void WinScreenGiftRewardRandomize::OnDisable() {
    if (engine::SceneObject* view = _skinReward.Get()) view->SetActive(false);
    if (engine::SceneObject* view = _starReward.Get()) view->SetActive(false);
}

const SkinItemSettings* WinScreenGiftRewardRandomize::DrawSkin() const {
    // With no skin gifted yet the left test fails, so no number is drawn and the chance is
    // ignored. From the first gift on, a draw above the chance means coins: a chance of 30 and a
    // draw of 45, for example.
    if (Saves::SkinsFromGift().Value() >= 1 && engine::Random::Range(0, 100) > _skinChance)
        return nullptr;
    std::vector<const SkinItemSettings*> candidates;
    for (const auto& ref : _skins) {
        const SkinItemSettings* skin = ref.Get();
        // Unset entries and owned skins are left out before the index is drawn, so each remaining
        // skin is equally likely.
        if (skin && Saves::StoreItem(*skin).IsLocked()) candidates.push_back(skin);
    }
    if (candidates.empty()) return nullptr;
    // The upper bound is exclusive: three candidates give an index from 0 to 2. The empty check
    // above keeps this from indexing an empty list.
    return candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void WinScreenGiftRewardRandomize::GrantCoins() {
    if (WinScreenX2Button* coins = _winScreenX2Button.Get()) coins->Init();
    if (engine::SceneObject* view = _starReward.Get()) view->SetActive(true);
}

void WinScreenGiftRewardRandomize::GrantSkin(const SkinItemSettings& skin) {
    _grantedSkinId = skin.Id();
    // This count ends the certain first skin: from now on DrawSkin tests the chance.
    Saves::SkinsFromGift().Add(1);
    if (engine::SceneObject* view = _skinReward.Get()) view->SetActive(true);
    // Unlocked before it is selected, so the saved selection does not name a locked skin in
    // between.
    Saves::StoreItem(skin).SetIsLocked(false);
    Saves::SelectedStoreItem().SetValue(skin.Id());
    if (engine::Image* preview = _skinPreview.Get(); preview && skin.Sprite())
        preview->SetSprite(skin.Sprite()->Path());
    if (WinScreenNextLevelButton* next = _playButton.Get()) {
        // With nothing pending, the button's OnClick goes straight to the next level without the
        // coin effect.
        next->SetPendingReward(0);
        next->Owner().SetActive(true);
    }
}

}  // namespace kelvane
