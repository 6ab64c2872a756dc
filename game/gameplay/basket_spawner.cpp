/*
 * Registers BasketSpawner as a component type; it has no behaviour here.
 */
#include "game/gameplay/basket_spawner.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(BasketSpawner);

}  // namespace kelvane
