/*
 * Turns a button click into opening the chest panel; without a panel manager the click does
 * nothing.
 */
#include "game/win/win_screen_open_chest_room.h"

#include "engine/content/persistent_event.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenOpenChestRoom);
ENGINE_REGISTER_METHOD(WinScreenOpenChestRoom, OnClick);

void WinScreenOpenChestRoom::OnClick() {
    if (UI* ui = UI::Instance()) ui->Open(static_cast<int>(EPanelType::Chest));
}

}  // namespace kelvane
