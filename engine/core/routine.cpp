/*
 * Moves suspended routines forward by polling. An awaitable records its kind of wait and its limit
 * in the promise; TickOther tests that record, returns false while the wait lasts, and otherwise
 * resumes the routine and reports whether it ended.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Rethrows to learn the exception's type. Returning normally takes the coroutine to its final
// suspend point, where done() is true.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

bool Routine::RunFirst(Handle h) {
    if (!h || h.done()) return true;
    h.resume();
    return h.done();
}

bool Routine::TickOther(Handle h) {
    auto& p = h.promise();
    switch (p.wait) {
        case WaitKind::None:
            break;
        case WaitKind::Frames:  // Tick handles these itself, by the same rule
            if (--p.framesLeft > 0) return false;
            break;
        case WaitKind::GameTime:
            if (Time::GetTime() < p.until) return false;
            break;
        case WaitKind::WallTime:
            if (WallClock::Seconds() < p.until) return false;
            break;
        case WaitKind::Condition:
            if (!p.condition || !p.condition()) return false;
            break;
        case WaitKind::Child:
            if (!Tick(p.child)) return false;
            // The handle is cleared after this, or the promise destructor would destroy the child
            // again.
            p.child.destroy();
            p.child = {};
            break;
    }
    // Cleared before resuming, because the next co_await stores its new wait during resume().
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    return h.done();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::GameTime;
    // Started at 10.0 with 0.5 seconds, the wait ends at the first tick at 10.5 or later.
    h.promise().until = Time::GetTime() + static_cast<double>(seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::WaitKind::WallTime;
    h.promise().until = WallClock::Seconds() + static_cast<double>(seconds);
}

}  // namespace engine
