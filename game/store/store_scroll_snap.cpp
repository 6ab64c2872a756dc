/*
 * Lines the strip of pages up with whole cells after a drag or an arrow press. Init has to run
 * first, since it finds the content and the cell width that the other methods work with. Drags and
 * arrows both end in SnapToIndex, which updates the indices, reports the page and starts the
 * animation that LateUpdate carries out. _cellIndex gives the positions and _actualIndex the
 * arrows; Init sets them equal and later changes add the same step to both.
 */
#include "game/store/store_scroll_snap.h"

#include <cmath>

#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/store/store_events.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StoreScrollSnap);
ENGINE_REGISTER_METHOD(StoreScrollSnap, SnapToNext);
ENGINE_REGISTER_METHOD(StoreScrollSnap, SnapToPrev);

void StoreScrollSnap::Visit(engine::FieldVisitor& v) {
    v.Field("_startingIndex", _startingIndex);
    v.Field("_wrapAround", _wrapAround);
    v.Field("_lerpTimeMilliSeconds", _lerpTimeMilliSeconds);
    v.Field("_triggerPercent", _triggerPercent);
    v.Field("_triggerAcceleration", _triggerAcceleration);
    v.Field("_leftNavigationButton", _leftNavigationButton);
    v.Field("_rightNavigationButton", _rightNavigationButton);
}

void StoreScrollSnap::Init() {
    // Runs before the references are looked up again, so touches are given back to the same canvas
    // group that the animation blocked.
    StopLerp();
    _indexChangeTriggered = false;
    _actualIndex = _cellIndex = _startingIndex;
    _scrollRect.Reset(GetComponent<engine::ScrollRect>());
    _canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
    _content.Reset(_scrollRect ? _scrollRect->Content() : nullptr);
    engine::RectTransform* content = _content.Get();
    if (!content) return;
    const auto* grid = content->Owner().GetComponent<engine::GridLayoutGroup>();
    _cellSize = grid ? grid->CellSize() : engine::Vector2{};

    SetContentX(-_cellSize.x * static_cast<float>(_cellIndex));
    const int pages = LayoutElementCount();
    content->SetSizeWithCurrentAnchors(engine::EAxis::Horizontal,
                                       _cellSize.x * static_cast<float>(pages));
    // Both indices already hold the starting index, so this adds a step of 0; the call is there to
    // report the page and place the content.
    if (_startingIndex < pages) MoveToIndex(_startingIndex);
}

int StoreScrollSnap::LayoutElementCount() const {
    const engine::RectTransform* content = _content.Get();
    if (!content) return 0;
    int count = 0;
    for (const engine::Transform* child : content->GetTransform().Children()) {
        const engine::SceneObject& page = child->Owner();
        // Pages of a closed store leave at the end of the frame; they count no more.
        if (!page.IsDestroying() && page.GetComponent<engine::LayoutElement>()) ++count;
    }
    return count;
}

int StoreScrollSnap::CalculateMaxIndex() const {
    const auto* view = GetComponent<engine::RectTransform>();
    int inView = 1;
    // Without a positive cell width the division is skipped and one page is taken to be in view.
    // With 5 pages, cells of 1080 and a view of 2160, two pages fit and the highest index is 5 - 2
    // = 3.
    if (view && _cellSize.x > 0.0f)
        inView = static_cast<int>(std::floor(view->Size().x / _cellSize.x));
    return LayoutElementCount() - inView;
}

engine::Vector2 StoreScrollSnap::CalculateTargetPosition(int index) const {
    const engine::RectTransform* content = _content.Get();
    const float y = content ? content->AnchoredPosition().y : 0.0f;
    // Later pages lie further right, so the content moves left to show them: page 2 with cells of
    // 1080 stands at x = -2160.
    return {-_cellSize.x * static_cast<float>(index), y};
}

void StoreScrollSnap::MoveToIndex(int index) {
    if (index < 0 || index > CalculateMaxIndex()) {
        ChangeIndexInvoke(_cellIndex);
    } else {
        _actualIndex += index - _cellIndex;
        _cellIndex = index;
        ChangeIndexInvoke(index);
    }
    SetContentX(CalculateTargetPosition(_cellIndex).x);
}

void StoreScrollSnap::SnapToIndex(int index) {
    const int maxIndex = CalculateMaxIndex();
    // With a highest index of 4, a request for 5 becomes 4 and -1 becomes 0. The outer max also
    // gives page 0 when fewer pages exist than fit in view and maxIndex is negative.
    if (maxIndex < 1 || !_wrapAround) index = std::max(0, std::min(index, maxIndex));
    // The step must be added before _cellIndex is overwritten: going from 1 to 3 adds 2.
    _actualIndex += index - _cellIndex;
    _cellIndex = index;
    ChangeIndexInvoke(index);
    StartLerp();
}

void StoreScrollSnap::SnapToNext() {
    OnStartDrag.Raise();
    SnapToIndex(_cellIndex + 1);
}

void StoreScrollSnap::SnapToPrev() {
    OnStartDrag.Raise();
    SnapToIndex(_cellIndex - 1);
}

void StoreScrollSnap::ChangeIndexInvoke(int value) {
    // The arrows follow _actualIndex and not the passed value, so callers update the indices
    // before they report.
    if (engine::SceneObject* left = _leftNavigationButton.Get()) left->SetActive(_actualIndex > 0);
    if (engine::SceneObject* right = _rightNavigationButton.Get())
        right->SetActive(_actualIndex < LayoutElementCount() - 1);
    OnChangeIndex.Raise(value);
    StoreEvents::OnChangePageIndex.Raise();
}

void StoreScrollSnap::OnBeginDrag(const engine::PointerEventData&) {
    OnStartDrag.Raise();
}

void StoreScrollSnap::OnDrag(const engine::PointerEventData& e) {
    // A step of 24 pixels in a frame of 0.016 s is 24 / 16 = 1.5 pixels per millisecond. A frame
    // time of zero gives infinity or NaN, which the next line ignores. One fast step marks the
    // whole drag.
    const double speed = std::fabs(e.delta.x / (engine::Time::DeltaTime() * 1000.0));
    if (std::isfinite(speed) && speed > _triggerAcceleration) _indexChangeTriggered = true;
}

void StoreScrollSnap::OnEndDrag(const engine::PointerEventData& e) {
    if (!_content) return;
    if (!IndexShouldChangeFromDrag()) {
        // The index has not changed, so the animation leads back to the current page and nothing
        // is reported.
        StartLerp();
        return;
    }
    // The finger moved left: the next page comes in from the right.
    const int direction = e.pressPosition.x - e.position.x > 0.0f ? 1 : -1;
    SnapToIndex(_cellIndex + direction * CalculateScrollingAmount());
}

float StoreScrollSnap::DraggedPages() const {
    const engine::RectTransform* content = _content.Get();
    if (!content || _cellSize.x <= 0.0f) return 0.0f;
    const float x = content->AnchoredPosition().x;
    // At rest x equals minus cell width times index, so the sum is the distance from rest. On page
    // 1 with cells of 1080, x = -1404 gives 324 / 1080 = 0.3 pages. The sign is dropped; OnEndDrag
    // takes the direction from the pointer.
    return std::fabs((x + _cellSize.x * static_cast<float>(_cellIndex)) / _cellSize.x);
}

bool StoreScrollSnap::IndexShouldChangeFromDrag() {
    if (_indexChangeTriggered) {
        // Cleared once read, so a flick does not carry over into the next drag.
        _indexChangeTriggered = false;
        return true;
    }
    return DraggedPages() * 100.0f > _triggerPercent;
}

int StoreScrollSnap::CalculateScrollingAmount() const {
    const float dragged = DraggedPages();
    const float whole = std::floor(dragged);
    if (whole == 0.0f) return 1;
    int amount = static_cast<int>(whole);
    // With a trigger of 5 %, 2.3 pages dragged give 3, while 2.03 give 2.
    if ((dragged - whole) * 100.0f > _triggerPercent) ++amount;
    return amount;
}

void StoreScrollSnap::StartLerp() {
    engine::RectTransform* content = _content.Get();
    if (!content) return;
    _releasedPosition = content->AnchoredPosition();
    _targetPosition = CalculateTargetPosition(_cellIndex);
    _lerpStartedAt = engine::WallClock::Seconds();
    // The scroll view's own glide would fight the animation.
    if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->StopMovement();
    // Only StopLerp lets touches through again, so whatever ends the animation has to go through
    // it.
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(false);
    _isLerping = true;
}

void StoreScrollSnap::StopLerp() {
    if (!_isLerping) return;
    _isLerping = false;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(true);
}

void StoreScrollSnap::LateUpdate() {
    if (!_isLerping) return;
    if (!_content) {
        StopLerp();
        return;
    }
    const double elapsedMs = (engine::WallClock::Seconds() - _lerpStartedAt) * 1000.0;
    // After 100 of 200 ms t is 0.5, so a move from 0 to -1080 stands at -540. A length of zero or
    // less gives 1 and finishes at the first update.
    const float t =
        _lerpTimeMilliSeconds > 0.0f
            ? engine::mathf::Clamp01(static_cast<float>(elapsedMs / _lerpTimeMilliSeconds))
            : 1.0f;
    const float x = _releasedPosition.x + (_targetPosition.x - _releasedPosition.x) * t;
    SetContentX(x);
    // Compared with a tolerance, because the interpolated sum can differ from the target by a
    // rounding error.
    if (std::fabs(x - _targetPosition.x) < 0.001f) StopLerp();
}

void StoreScrollSnap::OnDisable() {
    StopLerp();
}

void StoreScrollSnap::SetContentX(float x) {
    engine::RectTransform* content = _content.Get();
    if (!content) return;
    content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

}  // namespace kelvane
