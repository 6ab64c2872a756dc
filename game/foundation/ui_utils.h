#pragma once
// Telling a touch on the interface from a touch on the board.

namespace kelvane {

class UIUtils {
public:
    /// True when any current touch is over an interface element, as the event system says
    /// for that touch's finger; false when there are no touches.
    static bool IsUITouched();
};

}  // namespace kelvane
