#pragma once
// The frame loop and its two drivers: a window driver paced to the target frame rate, and
// a headless driver with a fixed frame time and no window, so runs repeat exactly.
#include <functional>
#include <string>

namespace engine {

struct AppOptions {
    /// No window: fixed frame time, virtual wall clock advancing with the frames.
    bool headless = false;
    /// Frames to run before quitting; -1 runs until quit is requested.
    long long frames = -1;
    /// Frame time of the headless driver in seconds.
    float headlessFrameTime = 1.0f / 60.0f;
    /// Window size in pixels (portrait by default; the window can be resized).
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Kelvane";
    /// Local wall-clock start of the headless virtual clock (seconds since 0001-01-01);
    /// 0 takes the real local time at start.
    double headlessClockStart = 0.0;
    /// Called once, right after the first frame ran (with a window: after it was presented).
    std::function<void()> afterFirstFrame;
};

class App {
public:
    /// Starts the platform (and a window unless headless), calls boot, then runs frames
    /// until quit is requested or the frame budget is spent, then shuts down: quit notices,
    /// every object destroyed (their OnDestroy may save), shutdown callbacks.
    /// Returns the process exit code: 0, or 1 when boot returned false.
    static int Run(const AppOptions& options, const std::function<bool()>& boot);

    /// Runs one frame the way the current driver does (tests and bots step with this).
    static void Step();

    /// The SDL window of the window driver as an opaque pointer; nullptr when headless.
    static void* Window();
    static const AppOptions& Options();

    /// Called with every SDL event (as const SDL_Event*) the window driver receives.
    static int AddEventHandler(std::function<void(const void* sdlEvent)> fn);
    static void RemoveEventHandler(int id);
    /// Called once at shutdown after the objects are gone (flush stores here).
    static void AddShutdownCallback(std::function<void()> fn);
    /// Driver steps since Run began (a paused headless step counts, though no frame runs).
    static long long FramesRun();
    /// Called at the start of every headless driver step, paused or not, with the step
    /// number; bots use it to act between frames (for example to give focus back).
    static void SetStepCallback(std::function<void(long long step)> fn);
};

}  // namespace engine
