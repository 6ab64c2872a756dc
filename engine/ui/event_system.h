#pragma once
// EventSystem: pointer input for the canvases, per finger.
//
// The input layer reports every touch each frame through ProcessPointer (finger id, phase,
// screen position in pixels, origin bottom-left), or all of them through ProcessTouches;
// the mouse arrives as one more finger. Input::IsPointerOverUI answers through
// PointerOverProvider().
// The event system has no frame hook and no component of its own: everything happens
// inside ProcessPointer, so presses, clicks and drags reach their handlers in the frame's
// Input phase, before Start, FixedUpdate and Update. IsPointerOverUI answers at any time
// from the finger's last reported position against the canvases as they are then.
//
// Per finger:
// - Began: the topmost raycast-target graphic under the finger (topmost = drawn last,
//   canvases by sorting order) is hit; the nearest IPointerDownHandler object from there
//   up takes the press (or, when there is none, the nearest IPointerClickHandler object),
//   and the nearest drag-handling object is told a drag may start.
// - Moved / Stationary: once the finger is further than the drag threshold from where it
//   went down, the drag-handling object gets OnBeginDrag, then OnDrag for every movement;
//   a press taken by another object is then released without a click.
// - Ended: the last movement is delivered first; then OnPointerUp to the pressed object,
//   OnPointerClick when the finger is still over that same object, and OnEndDrag.
// - Canceled: as Ended, without the click.
// Handlers run on the main thread and may destroy or deactivate anything, themselves
// included: the event system holds every target by Ref and checks it before each call.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/touch.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Graphic;
class SceneObject;

class EventSystem {
public:
    /// Feeds one report of one finger. Call it for every current touch each frame, in the
    /// frame's Input phase. Positions are screen pixels, origin bottom-left, y up; a
    /// position that is not finite keeps the finger where it was (a press with one is dropped).
    static void ProcessPointer(int fingerId, EPointerPhase phase, Vector2 screenPos);

    /// ProcessPointer for each of the frame's touches, in order (Input::Touches(), right
    /// after the input layer has applied the frame's events).
    static void ProcessTouches(const std::vector<Touch>& touches);

    /// True when the finger (down now, or released or cancelled during the current frame)
    /// is over a raycast-target graphic of an enabled root canvas, outside canvas groups
    /// that let the pointer through. False for an unknown finger.
    static bool IsPointerOverUI(int fingerId);
    /// The test above as a function, for the input layer's pointer-over provider.
    static std::function<bool(int)> PointerOverProvider();

    /// The topmost raycast-target graphic at the screen point; nullptr over no UI.
    static Graphic* Raycast(Vector2 screenPos);

    /// The state of a finger down now or released during the current frame; nullptr
    /// otherwise. Valid until the next call into the event system.
    static const PointerEventData* Pointer(int fingerId);

    /// Distance a finger must move from its press before a drag begins, in reference
    /// pixels of a 1080-pixel-wide portrait screen (default 20). Scaled to the screen by
    /// its shorter side over 1080, so it covers the same share of any screen.
    static float DragThreshold();
    static void SetDragThreshold(float referencePixels);
    /// The drag threshold in pixels of the current screen.
    static float DragThresholdPixels();

    /// Cancels every pointer (their presses end without clicks, drags end) and forgets them.
    /// Call when the application loses focus.
    static void CancelAll();
    /// Forgets every pointer without calling handlers and restores the defaults (tests;
    /// Statics::ResetAll() calls it).
    static void Reset();
};

}  // namespace engine
