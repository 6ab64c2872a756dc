/*
 * Turns the end of one board into the choice of the next. The profile carries the progress between
 * loads: a win writes the next pool and numbers there, and the following LoadLevel reads them
 * back. A loss leaves the profile alone and either reloads the board or spawns a new ball. A
 * change of level number only flags the theme as due, and the redraw waits for the next load.
 */
#include "game/levels/level_starter.h"

#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_panels.h"
#include "game/levels/theme_controller.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LevelStarter);
ENGINE_REGISTER_METHOD(LevelStarter, LoadNextLevel);

namespace {
using Pool = LevelManager::ELevelSelectionPool;
}  // namespace

void LevelStarter::Visit(engine::FieldVisitor& v) {
    v.Field("_themeController", _themeController);
}

ProfileData& LevelStarter::Profile() const {
    return MainManager::Instance()->GetProfile().Data();
}

void LevelStarter::Awake() {
    _levelManager.Reset(LevelManager::Instance());
}

void LevelStarter::OnEnable() {
    _levelEndedToken =
        LevelManager::LevelEndedAction.Subscribe([this](bool win) { OnLevelEnded(win); });
    // The flag delays the redraw, so the old backdrop stays behind the win panel until the next
    // board loads.
    _levelChangedToken = Profile().OnLevelChanged.Subscribe([this](int) { _themeDirty = true; });
}

void LevelStarter::OnDisable() {
    LevelManager::LevelEndedAction.Unsubscribe(_levelEndedToken);
    Profile().OnLevelChanged.Unsubscribe(_levelChangedToken);
    _levelEndedToken = _levelChangedToken = 0;
}

void LevelStarter::Start() {
    _sceneLevel.Reset(engine::SceneObject::FindObjectOfType<Level>());
    LoadLevel(true);
}

void LevelStarter::LoadLevel(bool firstRun) {
    ChooseTheme(firstRun);
    LevelManager* manager = _levelManager.Get();
    if (!manager) {
        engine::Log::Error("LevelStarter: there is no level manager to load levels with");
        return;
    }
    ProfileData& profile = Profile();
    // A board of the scene's own goes first on every load, so the profile's pool, level and stage
    // are passed over while it exists.
    if (_sceneLevel) {
        manager->LoadLevelFromScene(_sceneLevel.Get(), true);
        return;
    }
    // -1 means that no key stage has been drawn yet. It must be set before the manager loads,
    // since key placement depends on it.
    if (profile.StageWithKey() == -1)
        profile.SetStageWithKey(engine::Random::Range(0, GameConstants::StagesPerLevel));
    manager->LoadLevel(static_cast<Pool>(profile.LevelManagerSelection()), profile.Level(),
                       profile.Stage());
}

void LevelStarter::ChooseTheme(bool firstRun) {
    ThemeController* themes = _themeController.Get();
    if (!themes) return;
    const bool bonusNext = Profile().LevelManagerSelection() == static_cast<int>(Pool::Bonus_ST);
    if (firstRun) {
        if (themes->SavedThemeExists())
            themes->LoadLastSavedTheme();
        else
            themes->CreateRandomTheme(bonusNext);
    } else if (_themeDirty) {
        themes->CreateRandomTheme(bonusNext);
        _themeDirty = false;
    }
}

void LevelStarter::OnLevelEnded(bool win) {
    ProfileData& profile = Profile();
    LevelManager* manager = _levelManager.Get();
    if (!manager) return;
    if (!win) {
        if (manager->NeedRestartCurrentLevel())
            LoadLevel(false);
        else
            manager->RestartBallOnCurLevel();
        return;
    }
    AdvanceAfterWin(profile, *manager);
    // The player has seen the board won: a crash or a killed app must not take it back, so
    // the advanced record reaches the disk now rather than at the next loss of focus.
    MainManager::Instance()->GetProfile().Save();
}

void LevelStarter::AdvanceAfterWin(ProfileData& profile, LevelManager& manager) {
    if (profile.LevelManagerSelection() == static_cast<int>(Pool::Bonus_ST)) {
        // Must run before the level number moves. If LevelsPerBonusLevel were 5, the bonus board
        // would be played at level 4: 4 + 1 would select Bonus_ST again, while 4 + 2 = 6 does not,
        // and the player goes on to level 5.
        profile.SetLevelManagerSelection(
            static_cast<int>(manager.GetLevelSelectionType(profile.Level() + 2)));
        SwitchToNextLevel();
        LevelPanels::OpenWin();
        return;
    }
    if (profile.Stage() != 0) {
        profile.SetStage(profile.Stage() + 1);
        LoadLevel(false);
        return;
    }
    const Pool next = manager.GetLevelSelectionType(profile.Level() + 1);
    profile.SetLevelManagerSelection(static_cast<int>(next));
    if (next == Pool::Bonus_ST) {
        // The bonus board is played under the current level number.
        LevelPanels::OpenWin();
        // The level number stays the same here, so no change event raises the flag for the bonus
        // theme.
        _themeDirty = true;
    } else {
        SwitchToNextLevel();
        LevelPanels::OpenWin();
    }
}

// Leaves the pool alone: both callers store the new selection before they call this.
void LevelStarter::SwitchToNextLevel() {
    ProfileData& profile = Profile();
    profile.SetLevel(profile.Level() + 1);
    profile.SetStage(0);
    profile.SetStageWithKey(engine::Random::Range(0, GameConstants::StagesPerLevel));
}

}  // namespace kelvane
