/*
 * Registers a component without data that marks where boards are created.
 */
#include "game/levels/level_place.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LevelPlace);

}  // namespace kelvane
