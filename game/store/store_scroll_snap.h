#pragma once
// StoreScrollSnap: turns horizontal drags and the two arrows into whole-page moves of the
// store's strip of pages, animates the strip to the chosen page and reports the index.
//
// It sits beside a ScrollRect (which moves the content freely during a drag) and a
// CanvasGroup. Init() (called by the store at every opening, after the page copies exist)
// finds them, sizes the content to one grid cell per page and jumps to `_startingIndex`.
//
// - A drag step faster than `_triggerAcceleration` pixels per millisecond marks a flick.
// - At the end of a drag the page changes after a flick, or when the drag covered more
//   than `_triggerPercent` % of a page; otherwise the strip springs back. A change moves
//   by the whole pages dragged (at least one), one more when the remainder is over
//   `_triggerPercent` %, towards where the finger went.
// - The snap animation is linear over `_lerpTimeMilliSeconds` of wall-clock time and
//   blocks touches on the store while it runs; a new snap restarts it from where the
//   content is.
// - Each index report updates the arrows (left hidden on the first page, right on the
//   last), raises OnChangeIndex and then StoreEvents::OnChangePageIndex.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace engine

namespace kelvane {

class StoreScrollSnap : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    ENGINE_COMPONENT(StoreScrollSnap)

    /// Declares _startingIndex, _wrapAround, _lerpTimeMilliSeconds, _triggerPercent,
    /// _triggerAcceleration, _leftNavigationButton and _rightNavigationButton.
    void Visit(engine::FieldVisitor& v) override;
    /// Moves the content while the snap animation runs.
    void LateUpdate() override;
    /// Stops a running animation and lets touches through again.
    void OnDisable() override;

    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnEndDrag(const engine::PointerEventData& e) override;

    /// Finds the scroll view and canvas group, sizes the content and jumps to the starting page.
    void Init();
    /// The current page index.
    int CurrentIndex() const { return _actualIndex; }
    /// Raises OnStartDrag and snaps one page on (the right arrow).
    void SnapToNext();
    /// Raises OnStartDrag and snaps one page back (the left arrow).
    void SnapToPrev();
    /// Animates to the page (clamped to the pages unless wrapping around) and reports it.
    void SnapToIndex(int index);
    /// Jumps to the page without animation; an index out of range keeps the current page.
    /// Reports the index either way.
    void MoveToIndex(int index);

    /// Pages in the content: its direct children that carry a LayoutElement.
    int LayoutElementCount() const;
    /// The highest page the strip can start at: pages minus the whole pages in view.
    int CalculateMaxIndex() const;
    /// Where the content stands to show the page at the cell index.
    engine::Vector2 CalculateTargetPosition(int index) const;
    /// True while the snap animation runs.
    bool IsLerping() const { return _isLerping; }

    /// Raised with the new index on every report.
    engine::Event<int> OnChangeIndex;
    /// Raised when a drag begins or an arrow is used.
    engine::Event<> OnStartDrag;

    /// Animation length, milliseconds of wall-clock time (default 200).
    float LerpTimeMilliSeconds() const { return _lerpTimeMilliSeconds; }
    void SetLerpTimeMilliSeconds(float ms) { _lerpTimeMilliSeconds = ms; }
    /// Share of a page, percent, that a slow drag must cover to change page (default 5).
    float TriggerPercent() const { return _triggerPercent; }
    /// Drag speed, pixels per millisecond, above which a drag is a flick (default 1).
    float TriggerAcceleration() const { return _triggerAcceleration; }
    /// Whether snaps may pass the ends (the pages are not rearranged).
    bool WrapAround() const { return _wrapAround; }
    void SetWrapAround(bool on) { _wrapAround = on; }
    /// The page shown when the store opens.
    int StartingIndex() const { return _startingIndex; }
    void SetStartingIndex(int index) { _startingIndex = index; }

private:
    bool IndexShouldChangeFromDrag();
    int CalculateScrollingAmount() const;
    /// Pages the content stands away from the current cell (a fraction; 0 without cells).
    float DraggedPages() const;
    void ChangeIndexInvoke(int value);
    void StartLerp();
    void StopLerp();
    void SetContentX(float x);

    // Authored.
    int _startingIndex = 0;
    bool _wrapAround = false;
    float _lerpTimeMilliSeconds = 200.0f;
    float _triggerPercent = 5.0f;
    float _triggerAcceleration = 1.0f;
    engine::Ref<engine::SceneObject> _leftNavigationButton;
    engine::Ref<engine::SceneObject> _rightNavigationButton;

    // Runtime.
    engine::Vector2 _targetPosition;  // where the running animation ends
    int _actualIndex = 0;
    int _cellIndex = 0;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _content;
    engine::Vector2 _cellSize;
    bool _indexChangeTriggered = false;
    bool _isLerping = false;
    double _lerpStartedAt = 0.0;  // engine::WallClock seconds
    engine::Vector2 _releasedPosition;
};

}  // namespace kelvane
