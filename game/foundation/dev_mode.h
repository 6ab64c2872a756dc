#pragma once
// Whether this is a developer build; fixed when the game is built.

namespace kelvane {

struct DevMode {
    /// True only in the developer build (CMake option KELVANE_DEV).
    static constexpr bool On = KELVANE_DEV_MODE != 0;
};

}  // namespace kelvane
