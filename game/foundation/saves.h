#pragma once
// Saves: the game's eleven preference values under fixed keys, and the per-item values of
// the store.
//
// All eleven are created together on the first use of any of them, reading their stored
// entries at that moment; from then on the cached values are the truth and each change is
// written and flushed at once. Each property returns the same object for the whole run.
// Statics::ResetAll() (or Reset()) drops them, so the next use reads the store again.
#include <memory>

#include "game/foundation/prefs_int.h"
#include "game/foundation/prefs_string.h"
#include "game/foundation/store_item_prefs.h"

namespace kelvane {

class IItemSettings;

class Saves {
public:
    /// 1 once the player accepted the privacy policy.
    static PrefsInt& PrivacyPolicy();
    static PrefsInt& SoundSetting();
    /// Haptics play only while this is 1 or more.
    static PrefsInt& VibrationSetting();
    /// The coin balance.
    static PrefsInt& SoftCurrency();
    static PrefsInt& HardCurrency();
    static PrefsInt& LevelComplete();
    /// Keys held for the chest room, normally 0 to GameConstants::KeysMax.
    static PrefsInt& ChestKeys();
    /// Id of the skin in use.
    static PrefsString& SelectedStoreItem();
    static PrefsInt& SkinsFromGift();
    static PrefsInt& AdvertisingDisabled();
    /// Number of launches.
    static PrefsInt& AppLaunches();

    /// A new view of the item's saved values at every call; nothing is cached.
    static StoreItemPrefs StoreItem(const IItemSettings& settings);

    /// Drops the values (their subscribers with them); the next use re-reads the store.
    static void Reset();

private:
    struct Values;
    static Values& Get();
    static std::unique_ptr<Values>& Storage();

    static constexpr const char* PrivacyPolicyKey = "PrivacyPolicy";
    static constexpr const char* SoundSettingKey = "SoundSetting";
    static constexpr const char* VibrationSettingKey = "VibrationSetting";
    static constexpr const char* SoftCurrencyKey = "SoftCurrency";
    static constexpr const char* HardCurrencyKey = "HardCurrency";
    static constexpr const char* LevelCompleteKey = "Level";
    static constexpr const char* ChestKey = "ChestKeys";
    static constexpr const char* SelectedStoreItemKey = "SelectedStoreItem";
    static constexpr const char* SkinsFromGiftKey = "SkinsFromGift";
    static constexpr const char* AdvertisingDisabledKey = "AdvertisingDisabled";
    static constexpr const char* AppLaunchesKey = "AppLaunches";
};

}  // namespace kelvane
