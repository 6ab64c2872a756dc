/*
 * Picks one of three win variants whenever the panel is enabled and switches the matching objects
 * and tint on. OnEnable first resets the panel and hides both buttons, then stores the reward from
 * GetRewardType and lets it drive everything after that. The gift variant also starts the gift's
 * script and a delayed play button. OnDisable switches the variants off again.
 */
#include "game/win/win_screen_controller.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/foundation/common_routines.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/levels/level_manager.h"
#include "game/win/previous_level.h"
#include "game/win/win_screen_gift_component.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenController);

namespace {
void SetShown(engine::SceneObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
}  // namespace

void WinScreenController::Visit(engine::FieldVisitor& v) {
    v.Field("playButton", _playButton);
    v.Field("_pausePlayButton", _pausePlayButton);
    v.Field("canvasGroup", _canvasGroup);
    v.Field("_background", _background);
    v.Field("_raysFade", _raysFade);
    v.Field("_giftBgColor", _giftBgColor);
    v.Field("_bonusBgColor", _bonusBgColor);
    v.Field("_chestBgColor", _chestBgColor);
    v.Field("_giftComponent", _giftComponent);
    v.Field("bonusLevelRoot", _bonusLevelRoot);
    v.Field("_bonusLevelButton", _bonusLevelButton);
    v.Field("chestRoomRoot", _chestRoomRoot);
}

void WinScreenController::Awake() {
    // The address of the record is kept, not a copy, so later reads see the profile's current
    // values. Without a main manager it stays null, which GetRewardType allows for.
    if (MainManager* main = MainManager::Instance()) _profileData = &main->GetProfile().Data();
}

LevelCompleteReward WinScreenController::GetRewardType(int chestKeys, int levelManagerSelection) {
    // The order of the tests sets the priority: KeysMax keys together with the bonus pool give
    // ChestRoom, while one key fewer gives BonusLevel.
    if (chestKeys >= GameConstants::KeysMax) return LevelCompleteReward::ChestRoom;
    if (levelManagerSelection == static_cast<int>(LevelManager::ELevelSelectionPool::Bonus_ST))
        return LevelCompleteReward::BonusLevel;
    return LevelCompleteReward::Gift;
}

LevelCompleteReward WinScreenController::GetRewardType() const {
    const int selection = _profileData ? _profileData->LevelManagerSelection() : 0;
    return GetRewardType(Saves::ChestKeys().Value(), selection);
}

void WinScreenController::OnEnable() {
    // Makes the group fully visible and clickable again, whatever state it was left in.
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    // Both buttons start hidden, and a case below shows its own: the bonus button at once, the
    // play button after a delay. The chest-room variant shows neither.
    if (engine::Button* play = _playButton.Get()) play->Owner().SetActive(false);
    SetShown(_bonusLevelButton.Get(), false);

    _reward = GetRewardType();
    WinScreenGiftComponent* gift = _giftComponent.Get();
    // The roots are switched before the cases run, so the gift's object is activated before its
    // script is started on it.
    if (gift) gift->Owner().SetActive(_reward == LevelCompleteReward::Gift);
    SetShown(_bonusLevelRoot.Get(), _reward == LevelCompleteReward::BonusLevel);
    SetShown(_chestRoomRoot.Get(), _reward == LevelCompleteReward::ChestRoom);

    switch (_reward) {
        case LevelCompleteReward::BonusLevel:
            SetShown(_bonusLevelButton.Get(), true);
            SetTint(_bonusBgColor);
            break;
        case LevelCompleteReward::Gift:
            if (gift) {
                if (PreviousLevel::WasBonus())
                    gift->FastOpenGift();
                else
                    gift->ShowGift();
            }
            // Started outside the gift check, so the play button still appears when no gift
            // component is set. With the default of 3.0 it shows three seconds after the panel.
            StartRoutine(CommonRoutines::WaitSecs(_pausePlayButton, [this] {
                if (engine::Button* play = _playButton.Get()) play->Owner().SetActive(true);
            }));
            SetTint(_giftBgColor);
            break;
        case LevelCompleteReward::ChestRoom:
            SetTint(_chestBgColor);
            break;
    }
}

void WinScreenController::SetTint(engine::Color tint) {
    if (engine::Image* background = _background.Get()) background->SetColor(tint);
    if (engine::Image* rays = _raysFade.Get()) rays->SetColor(tint);
}

void WinScreenController::OnDisable() {
    // Leaves no variant switched on, so the next OnEnable does not start from an old one.
    if (WinScreenGiftComponent* gift = _giftComponent.Get()) gift->Owner().SetActive(false);
    SetShown(_bonusLevelRoot.Get(), false);
    SetShown(_chestRoomRoot.Get(), false);
}

}  // namespace kelvane
