#pragma once
// EHapticKind: a haptic pattern as content stores it, with a value for none.
#include "engine/platform/haptics.h"

namespace kelvane {

/// Haptic patterns by stored value; None plays nothing.
enum class EHapticKind {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};

static_assert(static_cast<int>(engine::EHapticPattern::Selection) == 0 &&
                  static_cast<int>(engine::EHapticPattern::Failure) == 3 &&
                  static_cast<int>(engine::EHapticPattern::HeavyImpact) == 6,
              "stored haptic kinds map onto the engine's patterns by value");

/// The engine pattern of a kind; false for None and for values outside the enumeration.
inline bool ToHapticPattern(EHapticKind kind, engine::EHapticPattern& out) {
    const int v = static_cast<int>(kind);
    if (v < static_cast<int>(EHapticKind::Selection) ||
        v > static_cast<int>(EHapticKind::HeavyImpact))
        return false;
    out = static_cast<engine::EHapticPattern>(v);
    return true;
}

}  // namespace kelvane
