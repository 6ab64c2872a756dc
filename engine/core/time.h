#pragma once
// Clocks: game time advanced by the frame loop, and a replaceable wall clock.
#include <cstdint>
#include <functional>

namespace engine {

/// Game clocks, advanced by the frame loop (World::Frame). All times in seconds.
class Time {
public:
    /// Game time since start of play; stops while the app is paused.
    static double GetTime() { return s_time; }
    /// Duration of the current frame.
    static float DeltaTime() { return s_deltaTime; }
    /// Duration of the current frame before any time scale.
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    /// The fixed physics step, 0.02 s unless changed.
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float s) { s_fixedDeltaTime = s; }
    /// Frames run since start.
    static std::int64_t FrameCount() { return s_frameCount; }
    /// Frames per second the loop paces itself to; -1 means as fast as possible.
    static int TargetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    /// Multiplier of game time; 0 freezes play.
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float s) { s_timeScale = s; }

    /// Called by the frame loop at the start of each frame.
    static void BeginFrame(float unscaledDelta) {
        s_unscaledDeltaTime = unscaledDelta;
        s_deltaTime = unscaledDelta * s_timeScale;
        s_time += static_cast<double>(s_deltaTime);
        ++s_frameCount;
    }
    /// Back to the state at start-up (tests and relaunch).
    static void Reset();

private:
    static inline double s_time = 0.0;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline std::int64_t s_frameCount = 0;
    static inline int s_targetFrameRate = -1;
    static inline float s_timeScale = 1.0f;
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
