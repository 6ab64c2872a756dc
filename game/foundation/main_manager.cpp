/*
 * Ties the profile to the life of the app: GetProfile loads it on first use, Init handles the
 * first run, and losing focus or DeInit saves it.
 */
#include "game/foundation/main_manager.h"

#include "engine/core/time.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(MainManager);

void MainManager::FirstInit() {
    InitInstance();
    engine::Time::SetTargetFrameRate(60);
}

Profile& MainManager::GetProfile() {
    if (!_profile) {
        _profile = std::make_unique<Profile>();
        // Loading happens before the reference is handed out, so a first caller does not get the
        // untouched default record by mistake.
        _profile->Load();
    }
    return *_profile;
}

void MainManager::Init() {
    SingletonSceneObject::Init();
    ProfileData& data = GetProfile().Data();
    if (data.FirstRun()) {
        data.SetFirstRun(false);
        Saves::SoftCurrency().SetValue(GameConstants::SoftMoneyStart);
    }
}

void MainManager::DeInit() {
    SingletonSceneObject::DeInit();
    GetProfile().Save();
}

void MainManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) GetProfile().Save();
}

}  // namespace kelvane
