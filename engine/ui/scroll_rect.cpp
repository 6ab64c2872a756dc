/*
 * Scrolls a content rectangle behind a view by dragging, gliding and springing back. Drag handlers
 * place the content from the pointer's travel since the press; LateUpdate measures the speed
 * during the drag, then glides or springs once it ends, and raises the change event. All of them
 * work on two rectangles held in the space of the content's parent, which UpdateBounds must
 * refresh before CalculateOffset or the normalized positions use them. The content moves only
 * through its anchored position.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Resistance of content pulled `over` units past an edge of a view `viewSize` long: the
// content moves less the further it is pulled, never more than the view's length.
float RubberDelta(float over, float viewSize) {
    // Also keeps the division below from a zero length. Example: 100 units over in a view of 200
    // gives k = 1 - 1 / 1.275, about 0.216, so the content shows about 43 units past the edge.
    if (viewSize <= 0.0f) return 0.0f;
    const float k = 1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smooth time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        // Snapping to the target also ends the motion, since the velocity comes out as zero.
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace

void ScrollRect::Visit(FieldVisitor& v) {
    v.Field("_content", _content);
    v.Field("_viewport", _viewport);
    v.Field("_horizontal", _horizontal);
    v.Field("_vertical", _vertical);
    v.Field("_movementType", _movementType);
    v.Field("_elasticity", _elasticity);
    v.Field("_inertia", _inertia);
    v.Field("_decelerationRate", _decelerationRate);
}

RectTransform* ScrollRect::Content() const {
    return _content.Get();
}

void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
    // The old content's position must not be compared with the new one's: that would give a false
    // drag speed and a change event for the swap itself.
    _hasPrev = false;
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = viewport;
}

// A drag left open here would make OnBeginDrag refuse every later one.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

// Uses the parent's space because the anchored position is measured there, and because that space
// stays still while the content scrolls. On false, out is left untouched.
bool ScrollRect::ScreenToContentParent(Vector2 screen, Vector2& out) const {
    RectTransform* content = Content();
    RectTransform* parent = content ? content->ParentRect() : nullptr;
    if (!parent) return false;
    const Affine2 m = parent->LocalToScreen();
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    out = m.Inverse().Apply(screen);
    return true;
}

bool ScrollRect::UpdateBounds() {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    RectTransform* parent = content ? content->ParentRect() : nullptr;
    if (!content || !view || !parent) return false;
    // View to screen, then screen to the content's parent, so the view may sit elsewhere in the
    // hierarchy.
    _viewBounds = view->Rect().Mapped(parent->LocalToScreen().Inverse() * view->LocalToScreen());
    Rect c = content->Rect().Mapped(content->LocalToParent());
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests
    // against the edge its pivot names.
    Vector2 size = c.Size(), centre = c.Center();
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(_viewBounds.Size(), axis) - Axis(size, axis);
        if (excess > 0.0f) {
            // Example: a view 300 tall, content 100 tall, pivot y 1. The excess is 200, the centre
            // drops by 100 and the height becomes 300, so the top edge stays where it was and the
            // box grows downwards.
            Axis(centre, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(_viewBounds.Size(), axis);
        }
    }
    _contentBounds = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    return true;
}

// Returns the correction that closes a gap between content and view after the content moves by
// delta from its measured bounds. With the view at 0 to 300 and content at 0 to 900, a delta of 50
// opens a gap on the left and gives -50. Axes that can't scroll give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (_movementType == EMovementType::Unrestricted) return offset;
    const Vector2 lo = _contentBounds.Min() + delta, hi = _contentBounds.Max() + delta;
    const Vector2 vlo = _viewBounds.Min(), vhi = _viewBounds.Max();
    if (_horizontal) {
        if (lo.x > vlo.x)
            offset.x = vlo.x - lo.x;
        else if (hi.x < vhi.x)
            offset.x = vhi.x - hi.x;
    }
    if (_vertical) {
        if (hi.y < vhi.y)
            offset.y = vhi.y - hi.y;
        else if (lo.y > vlo.y)
            offset.y = vlo.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* content = Content();
    if (!content) return;
    const Vector2 now = content->AnchoredPosition();
    if (!_horizontal) position.x = now.x;
    if (!_vertical) position.y = now.y;
    if (position == now) return;
    content->SetAnchoredPosition(position);
    // Keeps the bounds matched to the new position for the code that reads them later in the same
    // frame.
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // A finger on the view stops the glide, as a hand stops a spinning wheel.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (_dragging || !Content()) return;
    // Starts from the press position, not the current one, so the travel used up by the drag
    // threshold is not lost.
    if (!UpdateBounds() || !ScreenToContentParent(e.pressPosition, _pointerStart)) return;
    _contentStart = Content()->AnchoredPosition();
    _dragPointer = e.pointerId;
    _dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !Content()) return;
    Vector2 local;
    if (!UpdateBounds() || !ScreenToContentParent(e.position, local)) return;
    // Worked out from the drag's start rather than summed from movements, so pulling past an edge
    // and coming back leaves no drift.
    Vector2 position = _contentStart + (local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    // First puts the content exactly at the edge; the elastic case then lets part of the pull back
    // in. Pulled 50 past the edge of a view 300 wide, the offset is -50 and the content ends about
    // 25 past it.
    position += offset;
    if (_movementType == EMovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentPosition(position);
}

// Leaves the velocity alone: LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(const PointerEventData& e) {
    if (e.pointerId == _dragPointer) _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = Content();
    if (!content || !UpdateBounds()) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && dt > 0.0f && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(_velocity, axis);
            if (_movementType == EMovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float& p = Axis(position, axis);
                // The spring starts from the current glide speed, so content flung past an edge
                // slows and returns without a jerk.
                p = SmoothDamp(p, p + Axis(offset, axis), v, _elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (_inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, half is left after 0.5 s.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                Axis(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (_movementType == EMovementType::Clamped) {
            // The bounds still describe the position before this step, so the whole step is passed
            // as the delta.
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentPosition(position);
    }
    // Must run before the previous position is overwritten below. The blend smooths uneven frames:
    // at dt 0.02 a fifth of the new speed is taken in. Holding the finger still lets the speed
    // fade, so a late release hardly glides.
    if (_dragging && _inertia && dt > 0.0f && _hasPrev) {
        const Vector2 measured = (content->AnchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, measured, std::min(dt * 10.0f, 1.0f));
    }
    const Vector2 now = content->AnchoredPosition();
    if (!_hasPrev || now != _prevPosition || _viewBounds != _prevViewBounds ||
        _contentBounds != _prevContentBounds) {
        // The first pass only records a starting state and raises nothing.
        const bool moved = _hasPrev;
        _prevPosition = now;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _hasPrev = true;
        if (moved) {
            // The local copy keeps the event alive if a handler replaces it or destroys this
            // component during the call.
            std::shared_ptr<Event<Vector2>> keep = _onValueChanged;
            keep->Raise(NormalizedPosition());
        }
    }
}

// 0 shows the left or bottom end, 1 the right or top. With 600 units hidden and the view starting
// 150 into the content, the result is 0.25. Content pulled past an edge gives values outside 0 to
// 1, and content that fits gives just 0 or 1, avoiding a division by almost zero.
Vector2 ScrollRect::NormalizedPosition() {
    if (!UpdateBounds()) return {};
    Vector2 out{};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
        const float fromMin = Axis(_viewBounds.Min(), axis) - Axis(_contentBounds.Min(), axis);
        if (hidden > 0.001f)
            Axis(out, axis) = fromMin / hidden;
        else
            Axis(out, axis) = fromMin > 0.001f ? 1.0f : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* content = Content();
    if (!content || !UpdateBounds()) return;
    const float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
    // The inverse of NormalizedPosition: 0.25 of 600 hidden units puts the content's low edge 150
    // below the view's. The value is not clamped.
    const float contentMin = Axis(_viewBounds.Min(), axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    Axis(position, axis) += contentMin - Axis(_contentBounds.Min(), axis);
    // Stops a running glide on this axis, which would otherwise carry the content away from the
    // requested place.
    Axis(_velocity, axis) = 0.0f;
    // Set directly: code may scroll an axis the finger cannot.
    if (position != content->AnchoredPosition()) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalized(position.x, 0);
    SetNormalized(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalized(value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalized(value, 1);
}

}  // namespace engine
