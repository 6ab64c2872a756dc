/*
 * Registers the destroyable example panel under its qualified name for content.
 */
#include "game/screens/ui_example/destroyable_panel_example.h"

namespace kelvane::UIExample {

ENGINE_REGISTER_COMPONENT_AS(DestroyablePanelExample, "UIExample.DestroyablePanelExample");

}  // namespace kelvane::UIExample
