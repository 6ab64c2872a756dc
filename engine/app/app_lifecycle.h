#pragma once
// The app's lifecycle as the platform reports it: focus, pause (minimised or unfocused)
// and quit. Play stops while paused: the frame loop runs no frames, so no physics, no
// routines and no held finger, and resumes where it was.
#include "engine/core/event.h"

namespace engine {

class AppLifecycle {
public:
    /// The window gained or lost focus. Sends OnApplicationFocus to every live component;
    /// losing focus also pauses (OnApplicationPause(true) after the focus notice).
    static void SetFocus(bool hasFocus);
    /// The window was minimised or restored.
    static void SetMinimised(bool minimised);
    static bool HasFocus() { return s_focus; }
    /// True while play is suspended (no focus or minimised).
    static bool Paused() { return !s_focus || s_minimised; }
    /// Asks the loop to end after the current frame.
    static void RequestQuit() { s_quit = true; }
    static bool QuitRequested() { return s_quit; }
    /// Raised after focus changes, with the new state (input releases fingers here).
    static Event<bool>& OnFocusChanged();
    /// Back to focused, not minimised, no quit requested.
    static void Reset();

private:
    static void UpdatePause(bool wasPaused);
    static inline bool s_focus = true;
    static inline bool s_minimised = false;
    static inline bool s_quit = false;
};

}  // namespace engine
