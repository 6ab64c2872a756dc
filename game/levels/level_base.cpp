/*
 * Registers the component type and adds no behaviour of its own.
 */
#include "game/levels/level_base.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LevelBase);

}  // namespace kelvane
