/*
 * Runs the program from start to shutdown around one shared state. Run sets up the headless clock
 * or the SDL window, calls boot, and then repeats Step until quit is requested or the frame budget
 * is spent. With a window, Step passes waiting events to the lifecycle, the input and the added
 * handlers, then paces and measures the frame; headless, it advances a virtual clock by a fixed
 * time. Both ways end in World::Frame, and both skip it while the app is paused.
 */
#include "engine/app/app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/app/app_lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

namespace {
struct AppState {
    AppOptions options;
    SDL_Window* window = nullptr;
    // Ordered by id, so handlers run in the order they were added.
    std::map<int, std::function<void(const void*)>> handlers;
    int nextHandler = 0;
    std::vector<std::function<void()>> shutdown;
    long long framesRun = 0;
    // Counter reading at the last frame; both the pacing and the next frame time are measured from
    // it.
    Uint64 lastCounter = 0;
    std::function<void(long long)> stepCallback;
};
// Built on first use, so handlers and callbacks can be added before Run, even during static
// initialisation.
AppState& A() {
    static AppState s;
    return s;
}

void Dispatch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            AppLifecycle::RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            AppLifecycle::SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            AppLifecycle::SetFocus(true);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: AppLifecycle::SetFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: AppLifecycle::SetFocus(true); break;
                case SDL_WINDOWEVENT_MINIMIZED: AppLifecycle::SetMinimised(true); break;
                case SDL_WINDOWEVENT_RESTORED: AppLifecycle::SetMinimised(false); break;
                default: break;
            }
            break;
        default:
            break;
    }
    Input::ProcessEvent(e);
    // Copy: a handler may add or remove handlers.
    auto handlers = A().handlers;
    // Because of the copy, a handler removed during this event may still run once, and an added
    // one first runs on the next event.
    for (auto& [id, fn] : handlers) fn(&e);
}

void PaceWindowFrame() {
    AppState& s = A();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    int fps = Time::TargetFrameRate();
    if (fps > 0) {
        const double frameSecs = 1.0 / fps;
        for (;;) {
            double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - s.lastCounter) / freq;
            double left = frameSecs - elapsed;
            if (left <= 0) break;
            // A sleep can overrun, so it aims 1 ms short and the last 2 ms are spun away. At 60
            // fps with 6 ms used, about 10.7 ms are left: it sleeps 9 ms and spins for the rest.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
}
}  // namespace

void* App::Window() { return A().window; }
const AppOptions& App::Options() { return A().options; }
long long App::FramesRun() { return A().framesRun; }

int App::AddEventHandler(std::function<void(const void*)> fn) {
    // Ids start at 1 and are not reused after a removal.
    int id = ++A().nextHandler;
    A().handlers.emplace(id, std::move(fn));
    return id;
}

void App::RemoveEventHandler(int id) { A().handlers.erase(id); }

void App::SetStepCallback(std::function<void(long long)> fn) { A().stepCallback = std::move(fn); }

void App::AddShutdownCallback(std::function<void()> fn) { A().shutdown.push_back(std::move(fn)); }

void App::Step() {
    AppState& s = A();
    if (s.options.headless) {
        // Runs before the checks below, so the callback can give focus back, or ask to quit, and
        // have it count in this same step.
        if (s.stepCallback) s.stepCallback(s.framesRun);
        if (AppLifecycle::QuitRequested()) return;
        if (AppLifecycle::Paused()) {
            ++s.framesRun;  // the budget counts driver steps, so a pause cannot hang it
            return;         // play is suspended, time stands still
        }
        // The clock moves first, so code in the frame already sees the new time.
        WallClock::Advance(s.options.headlessFrameTime);
        World::Frame(s.options.headlessFrameTime);
        ++s.framesRun;
        return;
    }
    // The whole queue is emptied before the pause check, so a focus change takes effect before the
    // next frame.
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
    // The wait keeps a paused app from spinning, and with a null event it leaves what arrives in
    // the queue for the next step to poll. Unlike a headless pause, this does not count towards
    // the frame budget.
    if (AppLifecycle::Paused()) {
        // Keep the clock from counting the pause as one long frame.
        SDL_WaitEventTimeout(nullptr, 50);
        s.lastCounter = SDL_GetPerformanceCounter();
        return;
    }
    // Pacing spaces a frame from the one before; the first is shown as soon as it is ready.
    if (s.framesRun > 0) PaceWindowFrame();
    // Read after pacing, so the time spent waiting is part of the frame time.
    Uint64 now = SDL_GetPerformanceCounter();
    // Subtract as integers and divide as double; a raw counter value in a float would lose the
    // small differences.
    float dt = static_cast<float>(static_cast<double>(now - s.lastCounter) /
                                  SDL_GetPerformanceFrequency());
    s.lastCounter = now;
    // A stall (debugger, window drag) must not become one huge step of play.
    dt = std::clamp(dt, 0.0f, 0.1f);
    World::Frame(dt);
    ++s.framesRun;
}

// Handlers and callbacks added before the call are kept, but the shutdown at the end clears them,
// so another run needs them added again.
int App::Run(const AppOptions& options, const std::function<bool()>& boot) {
    AppState& s = A();
    s.options = options;
    s.framesRun = 0;
    AppLifecycle::Reset();
    if (options.headless) {
        WallClock::UseVirtual(options.headlessClockStart > 0 ? options.headlessClockStart
                                                             : WallClock::RealLocalSeconds());
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("could not start the video system: ") + SDL_GetError());
            return 1;
        }
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                    options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) {
            Log::Error(std::string("could not open the window: ") + SDL_GetError());
            SDL_Quit();
            return 1;
        }
        // Stops SDL from also reporting touches as mouse events, which would make one finger
        // arrive twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        int w = 0, h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        Input::SetScreenSize(w, h);
        s.lastCounter = SDL_GetPerformanceCounter();
    }
    // However focus is lost (the window, or a bot saying so), no finger stays held.
    EventToken focusToken = AppLifecycle::OnFocusChanged().Subscribe([](bool hasFocus) {
        if (hasFocus) return;
        // This made-up event goes to Input alone; the added event handlers do not see it.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Input::ProcessEvent(e);
    });

    int code = 0;
    // A failed boot skips the loop but still goes through the full shutdown below.
    if (!boot()) {
        code = 1;
    } else {
        // The boot's own time is not play: the first frame starts the clock.
        if (s.window) s.lastCounter = SDL_GetPerformanceCounter();
        const std::int64_t firstFrame = Time::FrameCount();
        bool firstFrameShown = false;
        while (!AppLifecycle::QuitRequested()) {
            // Checked before each step, so 0 runs none and 3 runs steps 0, 1 and 2. A negative
            // budget has no limit.
            if (options.frames >= 0 && s.framesRun >= options.frames) break;
            Step();
            // A paused step runs no frame, so the world's count says when one was shown.
            if (!firstFrameShown && Time::FrameCount() != firstFrame) {
                firstFrameShown = true;
                if (options.afterFirstFrame) options.afterFirstFrame();
            }
        }
    }

    // The event is static and outlives this call, so a subscription left behind would pile up over
    // repeated runs.
    AppLifecycle::OnFocusChanged().Unsubscribe(focusToken);
    // The order matters: quit notices need live objects, and the shutdown callbacks come after
    // OnDestroy so that they can flush what it saved. The window and SDL go last.
    World::SendApplicationQuit();
    World::DestroyAll();
    // Callbacks run in the order added and must not add another, since the list is being walked.
    for (auto& fn : s.shutdown) fn();
    s.shutdown.clear();
    s.handlers.clear();
    s.stepCallback = nullptr;
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!options.headless) SDL_Quit();
    return code;
}

}  // namespace engine
