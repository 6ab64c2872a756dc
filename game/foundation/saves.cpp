/*
 * Creates all the fixed preference values as one block on first use and hands out references into
 * it. Every accessor for them goes through Get, which builds the block when Storage is empty.
 * Reset empties Storage, which ends the life of those objects, so a reference taken earlier must
 * not be used afterwards.
 */
#include "game/foundation/saves.h"

#include <memory>

#include "engine/core/statics.h"

namespace kelvane {

// Members are built in declaration order, which is the order the values are created in.
struct Saves::Values {
    PrefsInt privacyPolicy{PrivacyPolicyKey};
    PrefsInt soundSetting{SoundSettingKey};
    PrefsInt vibrationSetting{VibrationSettingKey};
    PrefsInt softCurrency{SoftCurrencyKey, 0};
    PrefsInt hardCurrency{HardCurrencyKey, 0};
    PrefsInt levelComplete{LevelCompleteKey, 0};
    PrefsInt chestKeys{ChestKey, 0};
    // Unlike the int entries, which skip a write when they read 0, this one writes and flushes
    // whenever the block is built.
    PrefsString selectedStoreItem{SelectedStoreItemKey};
    PrefsInt skinsFromGift{SkinsFromGiftKey};
    PrefsInt advertisingDisabled{AdvertisingDisabledKey};
    PrefsInt appLaunches{AppLaunchesKey};
};

std::unique_ptr<Saves::Values>& Saves::Storage() {
    static std::unique_ptr<Values> values;
    return values;
}

namespace {
const bool kRegistered = engine::Statics::Register([] { Saves::Reset(); });
}  // namespace

Saves::Values& Saves::Get() {
    (void)kRegistered;
    auto& v = Storage();
    // Building Values reads the store, so the store has to be open by then; GameBoot::Boot opens
    // it before loading the first scene.
    if (!v) v = std::make_unique<Values>();
    return *v;
}

void Saves::Reset() {
    Storage().reset();
}

PrefsInt& Saves::PrivacyPolicy() {
    return Get().privacyPolicy;
}
PrefsInt& Saves::SoundSetting() {
    return Get().soundSetting;
}
PrefsInt& Saves::VibrationSetting() {
    return Get().vibrationSetting;
}
PrefsInt& Saves::SoftCurrency() {
    return Get().softCurrency;
}
PrefsInt& Saves::HardCurrency() {
    return Get().hardCurrency;
}
PrefsInt& Saves::LevelComplete() {
    return Get().levelComplete;
}
PrefsInt& Saves::ChestKeys() {
    return Get().chestKeys;
}
PrefsString& Saves::SelectedStoreItem() {
    return Get().selectedStoreItem;
}
PrefsInt& Saves::SkinsFromGift() {
    return Get().skinsFromGift;
}
PrefsInt& Saves::AdvertisingDisabled() {
    return Get().advertisingDisabled;
}
PrefsInt& Saves::AppLaunches() {
    return Get().appLaunches;
}

// Constructing the view seeds and flushes the entries of an id not seen before, so even a call
// meant only for reading can write.
StoreItemPrefs Saves::StoreItem(const IItemSettings& settings) {
    return StoreItemPrefs(settings);
}

}  // namespace kelvane
