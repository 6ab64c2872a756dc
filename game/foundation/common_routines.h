#pragma once
// Ready-made timed routines: wait seconds, frames or a condition, then call back.
// They are only built here; start them on a component with StartRoutine, so that they
// stop (without calling back) when that component is disabled or destroyed.
#include <functional>

#include "engine/core/routine.h"

namespace kelvane {

class CommonRoutines {
public:
    using Callback = std::function<void()>;

    /// Waits secs seconds of game time, then calls onFinished. For secs of 0.001 or less
    /// calls it at once, in the step in which the routine is started.
    static engine::Routine WaitSecs(float secs, Callback onFinished);
    /// Waits one frame, then calls onFinished.
    static engine::Routine WaitOneFrame(Callback onFinished);
    /// Waits two frames, then calls onFinished.
    static engine::Routine WaitTwoFrames(Callback onFinished);
    /// Waits n frames (none when n is 0 or less), then calls onFinished.
    static engine::Routine WaitNFrames(int n, Callback onFinished);
    /// Checks funcToCheck at once and then once every frame: true calls onSuccess and ends;
    /// otherwise the frame time is added to a timer, and once the timer exceeds timeout
    /// (seconds) onFail is called and the routine ends. Never calls both.
    static engine::Routine WaitUntil(std::function<bool()> funcToCheck, Callback onSuccess,
                                     Callback onFail, float timeout);
};

}  // namespace kelvane
