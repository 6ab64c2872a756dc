/*
 * Carries out the developer actions on saved values, the board and the app itself. Setup must run
 * after the panel is created, since it hands over the log object and sets the first label texts;
 * until then the log button does nothing. The handlers write straight to Saves, the profile or the
 * preference store, and those that report a number read it back after writing. Closing destroys
 * the panel's object.
 */
#include "game/dev/dev_settings_panel.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/app/app_lifecycle.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/label.h"
#include "game/foundation/dev_logger.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"

namespace kelvane {

// The three handlers that take an amount are not registered below; DevAmountButton calls them
// directly.
ENGINE_REGISTER_COMPONENT(DevSettingsPanel);
ENGINE_REGISTER_METHOD(DevSettingsPanel, BonusLevelButton);
ENGINE_REGISTER_METHOD(DevSettingsPanel, UnlockAllSkins);
ENGINE_REGISTER_METHOD(DevSettingsPanel, ClearAllButtonClick);
ENGINE_REGISTER_METHOD(DevSettingsPanel, LoggerButtonClick);
ENGINE_REGISTER_METHOD(DevSettingsPanel, ChestRoomButtonClick);
ENGINE_REGISTER_METHOD(DevSettingsPanel, AdsToggleClick);
ENGINE_REGISTER_METHOD(DevSettingsPanel, BackButtonClick);

namespace {

using Pool = LevelManager::ELevelSelectionPool;

/// value + change, kept within 0 and the largest int.
int AddFloored(int value, int change) {
    // Summed in a wider type because int overflow is undefined. 3 and -5 give -2, which becomes 0;
    // the largest int plus 10 stays at the largest int.
    const long long sum = static_cast<long long>(value) + change;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

}  // namespace

void DevSettingsPanel::Visit(engine::FieldVisitor& v) {
    v.Field("_skins", _skins);
    v.Field("_loggerText", _loggerText);
    v.Field("_adsText", _adsText);
}

void DevSettingsPanel::SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

void DevSettingsPanel::Setup(engine::SceneObject* logger) {
    _logger.Reset(logger);
    // Without a log object the label keeps its authored text.
    if (logger) ShowLogState();
    SetText(_adsText, std::string("Ads") +
                          (Saves::AdvertisingDisabled().Value() != 0 ? "Disabled" : "Enabled"));
}

void DevSettingsPanel::ShowLogState() {
    if (engine::SceneObject* logger = _logger.Get())
        SetText(_loggerText, logger->ActiveSelf() ? "Log Enabled" : "Log Disabled");
}

void DevSettingsPanel::StarsButtonClick(int change) {
    PrefsInt& coins = Saves::SoftCurrency();
    coins.SetValue(AddFloored(coins.Value(), change));
    DevLogger::Log("Coins: " + std::to_string(coins.Value()));
}

void DevSettingsPanel::KeysButtonClick(int change) {
    PrefsInt& keys = Saves::ChestKeys();
    keys.SetValue(AddFloored(keys.Value(), change));
    DevLogger::Log("Keys: " + std::to_string(keys.Value()));
}

void DevSettingsPanel::LevelsButtonClick(int change) {
    MainManager* main = MainManager::Instance();
    LevelManager* manager = LevelManager::Instance();
    if (!main || !manager) {
        engine::Log::Error("DevSettingsPanel: no profile or level manager to change the level with");
        return;
    }
    ProfileData& profile = main->GetProfile().Data();
    const long long next = static_cast<long long>(profile.Level()) + change;
    // Out-of-range levels are refused, not clamped as coins are: level 0 with -1 returns here, and
    // the board is not reloaded.
    if (next < 0 || next > INT_MAX) return;
    profile.SetLevel(static_cast<int>(next));
    // Levels count from 0, so with 10 start boards level 9 is the last start board and level 10
    // the first main one.
    const Pool pool = profile.Level() >= manager->StartLevelsCount() ? Pool::Main_ST : Pool::Start_ST;
    // Without this a relaunch would look for the level in the pool it came from.
    profile.SetLevelManagerSelection(static_cast<int>(pool));
    manager->LoadLevel(pool, profile.Level(), profile.Stage());
    // Shown one higher than stored: level 0 reads as "Level 1".
    DevLogger::Log("Level " + std::to_string(profile.Level() + 1) +
                   (pool == Pool::Main_ST ? " (main board)" : " (start board)"));
}

void DevSettingsPanel::BonusLevelButton() {
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->LoadRandomBonusLevel();
        DevLogger::Log("Bonus board");
    }
}

void DevSettingsPanel::UnlockAllSkins() {
    const SkinsList* skins = _skins.Get();
    if (!skins) {
        engine::Log::Error("DevSettingsPanel: no skin list to unlock (\"" + _skins.path + "\")");
        return;
    }
    int unlocked = 0;
    for (const auto& ref : skins->Skins()) {
        // References that give no skin are skipped and left out of the logged count.
        if (const SkinItemSettings* skin = ref.Get()) {
            Saves::StoreItem(*skin).SetIsLocked(false);
            ++unlocked;
        }
    }
    // The lock entries are not flushed by themselves; a crash must not bring the locks back.
    engine::PrefsStore::Flush();
    DevLogger::Log("Skins unlocked: " + std::to_string(unlocked));
}

void DevSettingsPanel::ClearAllButtonClick() {
    // Must come before the profile is cleared, or it would delete the default record written there
    // as well.
    engine::PrefsStore::DeleteAll();
    // Writes the default record and flushes: the store then holds that record alone.
    if (MainManager* main = MainManager::Instance())
        main->GetProfile().Clear();
    else
        engine::PrefsStore::Flush();
    engine::Log::Info("DevSettingsPanel: every saved value cleared; quitting");
    engine::AppLifecycle::RequestQuit();
}

void DevSettingsPanel::LoggerButtonClick() {
    engine::SceneObject* logger = _logger.Get();
    if (!logger) return;
    // ActiveSelf is the log's own switch, not whether it can be seen, so this works even while a
    // parent object is hidden.
    logger->SetActive(!logger->ActiveSelf());
    ShowLogState();
}

void DevSettingsPanel::ChestRoomButtonClick() {
    if (UI* ui = UI::Instance())
        ui->Open(static_cast<int>(EPanelType::Chest));
    else
        engine::Log::Error("DevSettingsPanel: there is no panel manager to open the chest room");
    // The panel closes even when there was no panel manager to open the room.
    engine::SceneObject::Destroy(&Owner());
}

void DevSettingsPanel::AdsToggleClick() {
    PrefsInt& disabled = Saves::AdvertisingDisabled();
    // Any value other than 0 counts as disabled, so a stored 2 becomes 0, not 1.
    disabled.SetValue(disabled.Value() != 0 ? 0 : 1);
    const char* text = disabled.Value() == 0 ? "Ads Enabled" : "Ads Disabled";
    SetText(_adsText, text);
    DevLogger::Log(text);
}

// Reopening through DevButton makes a new copy, which Setup fills again from the saved state.
void DevSettingsPanel::BackButtonClick() { engine::SceneObject::Destroy(&Owner()); }

}  // namespace kelvane
