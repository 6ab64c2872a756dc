/*
 * Registers the demo chest and its inherited click method by name.
 */
#include "game/chest/demo_chest_item.h"

#include "engine/content/persistent_event.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DemoChestItem);
ENGINE_REGISTER_METHOD(DemoChestItem, Clicked);

}  // namespace kelvane
