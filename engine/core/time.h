#pragma once
// Clocks: game time advanced by the frame loop, and a replaceable wall clock.
#include <cstdint>
#include <functional>

namespace engine {

namespace detail {
/// Time's clocks, together in one cache line: the frame reads and writes most of them.
struct alignas(64) TimeClocks {
    double time = 0.0;
    std::int64_t frameCount = 0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
};
}  // namespace detail

/// Game clocks, advanced by the frame loop (World::Frame). All times in seconds.
class Time {
public:
    /// Game time since start of play; stops while the app is paused.
    static double GetTime() { return s_clocks.time; }
    /// Duration of the current frame.
    static float DeltaTime() { return s_clocks.deltaTime; }
    /// Duration of the current frame before any time scale.
    static float UnscaledDeltaTime() { return s_clocks.unscaledDeltaTime; }
    /// The fixed physics step, 0.02 s unless changed.
    static float FixedDeltaTime() { return s_clocks.fixedDeltaTime; }
    static void SetFixedDeltaTime(float s) { s_clocks.fixedDeltaTime = s; }
    /// Frames run since start.
    static std::int64_t FrameCount() { return s_clocks.frameCount; }
    /// Frames per second the loop paces itself to; -1 means as fast as possible.
    static int TargetFrameRate() { return s_clocks.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_clocks.targetFrameRate = fps; }
    /// Multiplier of game time; 0 freezes play.
    static float TimeScale() { return s_clocks.timeScale; }
    static void SetTimeScale(float s) { s_clocks.timeScale = s; }

    /// Called by the frame loop at the start of each frame.
    static void BeginFrame(float unscaledDelta) {
        detail::TimeClocks& c = s_clocks;
        c.unscaledDeltaTime = unscaledDelta;
        c.deltaTime = unscaledDelta * c.timeScale;
        c.time += static_cast<double>(c.deltaTime);
        ++c.frameCount;
    }
    /// Back to the state at start-up (tests and relaunch).
    static void Reset();

private:
    static inline detail::TimeClocks s_clocks;
};

/// Wall-clock time. Real by default; tests and the headless driver install a virtual
/// source that advances with the frames, so runs repeat exactly.
class WallClock {
public:
    /// Local time as seconds since midnight, 1 January of year 1 (with fraction).
    static double Seconds();
    /// Replaces the source; an empty function restores the real clock.
    static void SetSource(std::function<double()> source);
    /// A virtual clock starting at the given local time; Advance moves it.
    static void UseVirtual(double startSeconds);
    static void Advance(double seconds);
    static bool IsVirtual();
    /// The real local time as seconds since 0001-01-01 00:00.
    static double RealLocalSeconds();
};

}  // namespace engine
