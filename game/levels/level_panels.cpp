#include "game/levels/level_panels.h"

namespace kelvane {

bool LevelPanels::GamePlayPanelOnTop() { return true; }

void LevelPanels::OpenWin() {}

}  // namespace kelvane
