/*
 * Small coroutines that suspend for a time, some frames or a condition and then run a callback,
 * which may be empty.
 */
#include "game/foundation/common_routines.h"

#include "engine/core/time.h"

namespace kelvane {

namespace {
void Call(const CommonRoutines::Callback& cb) {
    if (cb) cb();
}
}  // namespace

engine::Routine CommonRoutines::WaitSecs(float secs, Callback onFinished) {
    if (secs > 0.001f) co_await engine::WaitSeconds{secs};
    Call(onFinished);
}

engine::Routine CommonRoutines::WaitOneFrame(Callback onFinished) {
    co_await engine::NextFrame{};
    Call(onFinished);
}

engine::Routine CommonRoutines::WaitTwoFrames(Callback onFinished) {
    co_await engine::WaitFrames{2};
    Call(onFinished);
}

engine::Routine CommonRoutines::WaitNFrames(int n, Callback onFinished) {
    co_await engine::WaitFrames{n};
    Call(onFinished);
}

engine::Routine CommonRoutines::WaitUntil(std::function<bool()> funcToCheck, Callback onSuccess,
                                          Callback onFail, float timeout) {
    float timer = 0.0f;
    for (;;) {
        // Tested before the timeout, so a success in the last frame still wins; an empty
        // funcToCheck can only time out.
        if (funcToCheck && funcToCheck()) {
            Call(onSuccess);
            co_return;
        }
        timer += engine::Time::DeltaTime();
        // With a timeout of 1 and frames of 0.25 s, the fourth failed check reaches 1.0 and still
        // waits; the fifth calls onFail.
        if (timer > timeout) {
            Call(onFail);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace kelvane
