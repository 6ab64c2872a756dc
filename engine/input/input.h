#pragma once
// Input: the touches and the primary pointer of the current frame.
//
// The window driver passes every SDL event to ProcessEvent; events are queued and applied
// together at the start of the next frame (the World's Input phase), so the state below
// stays the same for the whole frame. Touch events come with normalised coordinates and are
// converted to pixels of ScreenSize(); the left mouse button arrives as one more finger,
// and mouse events that SDL makes up from touches (and touches made up from the mouse) are
// ignored so nothing is counted twice. A finger that goes down and up within one frame is
// reported as Began in that frame and Ended in the next, so a quick tap is never lost.
// Losing the window focus (or the app going to the background) cancels every finger.
//
// The primary pointer is the player's single "finger on the screen": held while any finger
// is down, it goes down when the first finger touches and up when the last one leaves; its
// position is that of the oldest finger still down (or where the last one left).
//
// World::Reset() clears the touches and the queued events; Statics::ResetAll() (or Reset())
// also forgets the pointer-over-interface provider.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/touch.h"

union SDL_Event;

namespace engine {

class ScriptedInput;

class Input {
public:
    /// Queues one SDL event (touch, mouse, window focus, app background, window size).
    static void ProcessEvent(const SDL_Event& event);

    /// Fingers of the current frame, in the order they went down.
    static int TouchCount();
    /// The finger at index i, 0 <= i < TouchCount(); outside that, a touch with finger id -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches() { return s_touches; }

    /// True in the frame the primary pointer went down.
    static bool PointerDown() { return s_down; }
    /// True while the primary pointer is held.
    static bool PointerHeld() { return s_held; }
    /// True in the frame the primary pointer was released (or cancelled).
    static bool PointerUp() { return s_up; }
    /// The primary pointer's screen position (pixels, origin bottom-left).
    static Vector2 PointerPosition();

    /// Whether the finger is over an interface element, as the registered provider (the
    /// interface's event system) says; false when none is registered.
    static bool IsPointerOverUI(int fingerId) {
        // Inline: the game asks it for every touch of every frame, and a run with no
        // interface (headless, tests) then makes no call.
        return s_hasProvider && AskProvider(fingerId);
    }
    /// Registers the provider; an empty function removes it.
    static void SetPointerOverUIProvider(std::function<bool(int fingerId)> provider);
    /// Called with the frame's touches at the end of each input update, before any other
    /// part of the frame (the interface's event system listens here). Empty removes it.
    static void SetTouchListener(std::function<void(const std::vector<Touch>&)> listener);

    /// The screen size in pixels used to convert touch coordinates; 540 x 960 by default,
    /// and updated by window size events.
    static Vector2 ScreenSize();
    static void SetScreenSize(int width, int height);

    /// Clears everything, the provider included (tests).
    static void Reset();

private:
    friend class ScriptedInput;
    friend struct InputFrame;
    // The primary pointer's flags of the current frame, kept here so that the game code
    // reading them every frame needs no call.
    static inline bool s_held = false, s_down = false, s_up = false;
    // The current frame's touches, here for the same reason (constant-initialised, so it
    // outlives every object made at run time).
    static constinit inline std::vector<Touch> s_touches;
    // A pointer-over-interface provider is registered.
    static inline bool s_hasProvider = false;
    /// IsPointerOverUI's answer from the registered provider.
    static bool AskProvider(int fingerId);
    static void AddSource(ScriptedInput* source);
    static void RemoveSource(ScriptedInput* source);
    /// Applies the queued events: the start of a new input frame.
    static void Update();
    /// Update's whole work: the sources, the queue, the fingers and the listener.
    static void UpdateFully();
    /// Sends what the scripted sources have due at the frame (none may have anything for an
    /// earlier one) and notes when they next have something.
    static void FlushSources(std::int64_t frame);
    /// A source has scheduled something for the frame.
    static void NoteScheduled(std::int64_t frame);
    static void EnsureHook();
};

}  // namespace engine
