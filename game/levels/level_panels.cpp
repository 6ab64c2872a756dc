/*
 * Answers whether gameplay is on top and opens the win panel, looking up the panel manager anew on
 * each call.
 */
#include "game/levels/level_panels.h"

#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace kelvane {

bool LevelPanels::GamePlayPanelOnTop() {
    const UI* ui = UI::Instance();
    return !ui || ui->CurrentPanelId() == static_cast<int>(EPanelType::GamePlayPanel);
}

void LevelPanels::OpenWin() {
    if (UI* ui = UI::Instance()) ui->Open(static_cast<int>(EPanelType::Win));
}

}  // namespace kelvane
