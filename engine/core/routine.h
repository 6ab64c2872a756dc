#pragma once
// Timed routines as C++20 coroutines. A component starts one with StartRoutine; the
// engine resumes it once per frame after Update until it ends or its component stops it.
//
//   Routine Blink(Renderer* r) {
//       for (;;) { r->SetEnabled(!r->Enabled()); co_await WaitSeconds{0.5f}; }
//   }
//
// Awaitables: NextFrame, WaitFrames{n}, WaitSeconds{s} (game time), WaitRealtime{s}
// (wall-clock time), WaitUntil{condition}, and another Routine (runs it to its end).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// Identifies one started routine; 0 is empty.
using RoutineHandle = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frames, GameTime, WallTime, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        int framesLeft = 0;
        double until = 0.0;
        std::function<bool()> condition;
        Handle child;  // owned while this routine awaits another

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        /// An escaping exception is logged and ends the routine.
        void unhandled_exception() noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(_h, {}); }

    /// Runs the routine until its first wait (or its end). Returns true when it ended.
    static bool RunFirst(Handle h);
    /// Resumes the routine when its wait is over. Returns true when it has ended.
    static bool Tick(Handle h) {
        if (!h || h.done()) return true;
        // Waiting for frames is the common case (NextFrame): handled here, in the caller.
        auto& p = h.promise();
        if (p.wait != WaitKind::Frames) return TickOther(h);
        if (--p.framesLeft > 0) return false;
        p.wait = WaitKind::None;
        h.resume();
        return h.done();
    }

    // Awaiting another routine: it runs at once to its first wait, then the awaiting
    // routine continues in the frame in which the other one ends.
    bool await_ready() { return RunFirst(_h); }
    void await_suspend(std::coroutine_handle<promise_type> parent) {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = Release();
    }
    void await_resume() {}

private:
    // Tick for every wait but frames (and for a routine that waits for nothing).
    static bool TickOther(Handle h);
    void Destroy() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frames;
        h.promise().framesLeft = 1;
    }
};

/// Resumes after n frames; at once when n is 0 or less.
struct WaitFrames {
    int n = 1;
    bool await_ready() const noexcept { return n <= 0; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frames;
        h.promise().framesLeft = n;
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first frame whose game time is at least seconds later than now.
struct WaitSeconds : detail::WaitBase {
    float seconds = 0.0f;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};

/// Like WaitSeconds, but on the wall clock (ignores pauses of game time).
struct WaitRealtime : detail::WaitBase {
    float seconds = 0.0f;
    explicit WaitRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};

/// Resumes in the first frame in which the condition returns true (checked once per
/// frame, starting with the next one).
/// GCC 12 destroys a lambda temporary written inside a co_await expression twice; when the
/// lambda captures anything with a destructor (a shared_ptr, a string), build the wait as a
/// named local first: `engine::WaitUntil w{[p] {...}}; co_await w;`.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Condition;
        h.promise().condition = std::move(condition);
    }
};

}  // namespace engine
