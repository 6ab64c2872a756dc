#pragma once
// Telling a touch on the interface from a touch on the board.
#include "engine/input/input.h"

namespace kelvane {

class UIUtils {
public:
    /// True when any current touch is over an interface element, as the event system says
    /// for that touch's finger; false when there are no touches.
    static bool IsUITouched() {
        // Here in the header: levers ask it every frame.
        for (const engine::Touch& t : engine::Input::Touches())
            if (engine::Input::IsPointerOverUI(t.fingerId)) return true;
        return false;
    }
};

}  // namespace kelvane
