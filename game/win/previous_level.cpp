/*
 * Passes on the level manager's answer, with false as the fallback without one.
 */
#include "game/win/previous_level.h"

#include "game/levels/level_manager.h"

namespace kelvane {

bool PreviousLevel::WasBonus() {
    const LevelManager* manager = LevelManager::Instance();
    return manager && manager->IsPrevLevelBonus();
}

}  // namespace kelvane
