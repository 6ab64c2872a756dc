#pragma once
// The interfaces through which components receive pointer events from the EventSystem.
//
// A component (on a UI object) implements any of them. The event system finds, from the
// topmost graphic under the pointer, the nearest object up the hierarchy (that object
// included) with an active, enabled component implementing the interface, and calls every
// such component on that object, in component order. Objects below a CanvasGroup that is
// not interactable receive nothing.

namespace engine {

struct PointerEventData;

/// Called when a pointer goes down over the object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

/// Called on the object that took the press when the pointer goes up, is cancelled, or
/// starts dragging something else.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// Called when a pointer goes down and up over the same object, without dragging away.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Called on the object that would handle the drag, when a pointer goes down (before any
/// movement): stop any own motion here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};

/// Called once when the pointer has moved beyond the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

/// Called for every movement while dragging (the first right after OnBeginDrag).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

/// Called once when the dragging pointer goes up or is cancelled.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace engine
