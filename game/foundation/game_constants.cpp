#include "game/foundation/game_constants.h"

#include "game/foundation/dev_mode.h"
#include "game/foundation/logger.h"

namespace kelvane {
// The constants are header-only; this unit checks that the foundation headers stand alone.
static_assert(GameConstants::KeysMax == 3);
static_assert(!DevMode::On || DevMode::On);
}  // namespace kelvane
