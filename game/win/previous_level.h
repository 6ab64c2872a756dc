#pragma once
// PreviousLevel: what the reward screens need to know of the level just won.
namespace kelvane {

class PreviousLevel {
public:
    /// True when the level just won was a bonus level (the level manager's answer for the
    /// profile's current level); false when there is no level manager.
    static bool WasBonus();
};

}  // namespace kelvane
