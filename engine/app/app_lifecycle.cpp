/*
 * Turns focus and minimise changes into notices for the world, sending a pause notice only when
 * the combined paused state flips. Repeated reports of the same state are ignored.
 */
#include "engine/app/app_lifecycle.h"

#include "engine/core/world.h"

namespace engine {

Event<bool>& AppLifecycle::OnFocusChanged() {
    static Event<bool> ev;
    return ev;
}

void AppLifecycle::UpdatePause(bool wasPaused) {
    bool now = Paused();
    if (now != wasPaused) World::SendApplicationPause(now);
}

void AppLifecycle::SetFocus(bool hasFocus) {
    if (s_focus == hasFocus) return;
    bool wasPaused = Paused();
    s_focus = hasFocus;
    // The two orders mirror each other: resume comes before the focus notice, and pause after the
    // loss of focus.
    if (hasFocus) {
        UpdatePause(wasPaused);
        World::SendApplicationFocus(true);
    } else {
        World::SendApplicationFocus(false);
        UpdatePause(wasPaused);
    }
    OnFocusChanged().Raise(hasFocus);
}

void AppLifecycle::SetMinimised(bool minimised) {
    if (s_minimised == minimised) return;
    bool wasPaused = Paused();
    s_minimised = minimised;
    UpdatePause(wasPaused);
}

void AppLifecycle::Reset() {
    s_focus = true;
    s_minimised = false;
    s_quit = false;
}

}  // namespace engine
