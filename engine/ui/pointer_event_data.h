#pragma once
// What the event system knows about one pointer (a finger, or the mouse as a finger).
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class SceneObject;

/// The phase of a pointer in one report from the input layer.
enum class EPointerPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// The state of one pointer, passed to the handlers. Positions are screen pixels (origin
/// bottom-left, y up).
struct PointerEventData {
    /// The finger id the input layer gave.
    int pointerId = 0;
    /// Where the pointer is now.
    Vector2 position;
    /// Movement since the previous report of this pointer.
    Vector2 delta;
    /// Where the pointer went down.
    Vector2 pressPosition;
    /// True from the press until the release or cancel.
    bool pressed = false;
    /// True between drag begin and drag end.
    bool dragging = false;
    /// True while a release over the pressed object would click it.
    bool eligibleForClick = false;
    /// Object of the topmost graphic under the pointer now (empty over no UI).
    Ref<SceneObject> pointerCurrentRaycast;
    /// Object of the topmost graphic under the pointer when it went down.
    Ref<SceneObject> rawPointerPress;
    /// The object that took the press (its down, up and click handlers); empty when none did.
    Ref<SceneObject> pointerPress;
    /// The object that handles this pointer's drags; empty when none does.
    Ref<SceneObject> pointerDrag;
    /// Clicks in a row on the same object, each within 0.3 s of game time of the last.
    int clickCount = 0;
    /// Game time of the last click, seconds.
    double clickTime = 0.0;
};

}  // namespace engine
