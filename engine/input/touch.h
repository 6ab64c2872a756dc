#pragma once
// One finger on the screen as the frame sees it.
#include "engine/core/math.h"

namespace engine {

/// Where a finger is in its life during the current frame.
enum class TouchPhase {
    Began = 0,       ///< went down this frame
    Moved = 1,       ///< held and moved since the last frame
    Stationary = 2,  ///< held without moving since the last frame
    Ended = 3,       ///< lifted this frame; gone next frame
    Canceled = 4,    ///< taken away by the system (focus lost) this frame; gone next frame
};

/// A finger (the mouse counts as one) in the current frame.
struct Touch {
    /// Small number of the finger, stable from Began to Ended; the lowest free number is
    /// given to a new finger, so the first finger down is 0.
    int fingerId = 0;
    /// Screen position in pixels, origin at the bottom-left corner, y up.
    Vector2 position;
    /// Movement since the last frame (pixels).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
