/*
 * Checks the current touches in turn, stopping at the first one over the interface.
 */
#include "game/foundation/ui_utils.h"

#include "engine/input/input.h"

namespace kelvane {

bool UIUtils::IsUITouched() {
    for (const engine::Touch& t : engine::Input::Touches())
        if (engine::Input::IsPointerOverUI(t.fingerId)) return true;
    return false;
}

}  // namespace kelvane
