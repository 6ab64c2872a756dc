#include "game/win/win_screen_spend_keys.h"

#include "engine/content/persistent_event.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenSpendKeys);
ENGINE_REGISTER_METHOD(WinScreenSpendKeys, OnClick);

void WinScreenSpendKeys::OnClick() {
    Saves::ChestKeys().SetValue(0);
    if (MainManager* main = MainManager::Instance())
        main->GetProfile().Data().KeysGotLevelList().clear();
}

}  // namespace kelvane
