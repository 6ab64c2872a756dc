#include "game/win/win_screen_spend_keys.h"

#include "engine/content/persistent_event.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenSpendKeys);
ENGINE_REGISTER_METHOD(WinScreenSpendKeys, OnClick);

void WinScreenSpendKeys::OnClick() {
    // The emptied list reaches the disk before the count drops: a crash between the two
    // leaves the keys to be spent again, never a full list that holds back every new key.
    if (MainManager* main = MainManager::Instance()) {
        main->GetProfile().Data().KeysGotLevelList().clear();
        main->GetProfile().Save();
    }
    Saves::ChestKeys().SetValue(0);
}

}  // namespace kelvane
