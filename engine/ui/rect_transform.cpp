/*
 * Computes where a UI object's rectangle lies in its parent and on the screen, lazily and from a
 * cache. Setters only mark this object dirty. A query runs EnsureLayout, which first brings the
 * parents up to date, then compares the parent's stamp with the one it last saw and recomputes on
 * a difference. Changes therefore reach children when they are asked, with no message sent down
 * the tree. The mapping functions build on that layout and multiply the local transforms up to the
 * root canvas.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform);

namespace {

// Stamps are unique across all rect transforms, so a new parent can never pass for an old one.
std::uint64_t g_lastStamp = 0;

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

template <typename F>
bool RegisterRectFloat(const char* name, F fn) {
    return AnimatedProperty::RegisterFloatOf<RectTransform>(name, fn);
}

// The initializer registers the four properties as the program starts. Each setter passes the
// other axis back unchanged, so x and y can be animated independently.
const bool kAnimatedRect =
    RegisterRectFloat("RectTransform.anchoredPosition.x",
                      [](RectTransform& r, float v) {
                          r.SetAnchoredPosition({v, r.AnchoredPosition().y});
                      }) &&
    RegisterRectFloat("RectTransform.anchoredPosition.y",
                      [](RectTransform& r, float v) {
                          r.SetAnchoredPosition({r.AnchoredPosition().x, v});
                      }) &&
    RegisterRectFloat("RectTransform.sizeDelta.x",
                      [](RectTransform& r, float v) {
                          r.SetSizeDelta({v, r.SizeDelta().y});
                      }) &&
    RegisterRectFloat("RectTransform.sizeDelta.y", [](RectTransform& r, float v) {
        r.SetSizeDelta({r.SizeDelta().x, v});
    });

}  // namespace

void RectTransform::Visit(FieldVisitor& v) {
    v.Field("_anchorMin", _anchorMin);
    v.Field("_anchorMax", _anchorMax);
    v.Field("_pivot", _pivot);
    v.Field("_anchoredPosition", _anchoredPosition);
    v.Field("_sizeDelta", _sizeDelta);
    // The visitor may have written the fields directly, past the setters, so the cached layout
    // can't be kept.
    MarkDirty();
}

// Like the other setters, returns early on an equal value, so writing the same value every frame
// costs no new layout.
void RectTransform::SetAnchorMin(Vector2 a) {
    if (a == _anchorMin) return;
    _anchorMin = a;
    MarkDirty();
}

void RectTransform::SetAnchorMax(Vector2 a) {
    if (a == _anchorMax) return;
    _anchorMax = a;
    MarkDirty();
}

void RectTransform::SetPivot(Vector2 p) {
    if (p == _pivot) return;
    _pivot = p;
    MarkDirty();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    if (p == _anchoredPosition) return;
    _anchoredPosition = p;
    MarkDirty();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    if (s == _sizeDelta) return;
    _sizeDelta = s;
    MarkDirty();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 anchoredPosition, Vector2 sizeDelta) {
    SetAnchorMin(anchorMin);
    SetAnchorMax(anchorMax);
    SetPivot(pivot);
    SetAnchoredPosition(anchoredPosition);
    SetSizeDelta(sizeDelta);
}

// Example on x with left 10, right 30, pivot 0.5 and a parent 200 wide: the size delta is -40, so
// the width is 160, and the position is 5 - 15 = -10. The pivot lands at 90 and the edges at 10
// and 170. The position depends on the current pivot, so set the pivot before calling this.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchorMin({0.0f, 0.0f});
    SetAnchorMax({1.0f, 1.0f});
    SetSizeDelta({-(left + right), -(bottom + top)});
    // The pivot's offset that puts the edges at the insets, whatever the pivot.
    SetAnchoredPosition(
        {left * (1.0f - _pivot.x) - right * _pivot.x, bottom * (1.0f - _pivot.y) - top * _pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(EAxis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 parentSize{};
    if (RectTransform* p = ParentRect()) parentSize = p->Size();
    // The part of the size that the anchors already give. With anchors 0 to 0.5 in a parent 400
    // wide it is 200, so a wanted size of 250 stores a delta of 50. Without a parent rectangle the
    // share is 0.
    const float share = i == 0 ? (_anchorMax.x - _anchorMin.x) * parentSize.x
                               : (_anchorMax.y - _anchorMin.y) * parentSize.y;
    Vector2 s = _sizeDelta;
    (i == 0 ? s.x : s.y) = size - share;
    SetSizeDelta(s);
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    // Looked up again when the parent changed, or while it has no RectTransform yet.
    if (p != _parentTransform || (p && !_parentRect)) {
        _parentTransform = p;
        _parentRect = p ? p->Owner().GetComponent<RectTransform>() : nullptr;
    }
    return _parentRect.Get();
}

// A missing canvas is remembered too, so objects without one don't repeat the lookup until
// ForgetCanvas clears the flag.
Canvas* RectTransform::OwnCanvas() const {
    if (!_canvasKnown) {
        _canvas = Owner().GetComponent<Canvas>();
        _canvasKnown = true;
    }
    return _canvas.Get();
}

Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = OwnCanvas();
    return c && c->IsRootCanvas() ? c : nullptr;
}

// Doesn't stop at the first canvas: each one found higher up replaces the last, which leaves the
// topmost.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Owner().GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::EnsureLayout() const {
    engine::Rect rect;
    Vector2 position;
    if (Canvas* canvas = DrivingCanvas()) {
        const Vector2 size = canvas->CanvasSize();
        // A stamp of 0 means never computed. The canvas size is compared on each query because a
        // screen change doesn't mark this object dirty.
        if (!_dirty && _stamp != 0 && _wasRoot && size == _rootSize) return;
        _wasRoot = true;
        _rootSize = size;
        _parentSeen = nullptr;
        _parentStamp = 0;
        rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    } else {
        const RectTransform* parent = ParentRect();
        engine::Rect parentRect;
        std::uint64_t parentStamp = 0;
        if (parent) {
            // Must come before the parent's rectangle and stamp are read, or a change higher up
            // would be missed.
            parent->EnsureLayout();
            parentRect = parent->_rect;
            parentStamp = parent->_stamp;
        }
        if (!_dirty && _stamp != 0 && !_wasRoot && parent == _parentSeen &&
            parentStamp == _parentStamp)
            return;
        _wasRoot = false;
        _parentSeen = parent;
        _parentStamp = parentStamp;
        const Vector2 parentSize = parentRect.Size();
        // Example: parent rectangle (-400, -300, 800, 600), anchors (0, 0) to (1, 0), size delta
        // (-20, 50), pivot (0.5, 0), anchored position (0, 10). The size is (780, 50), the anchor
        // (0.5, 0), the position (0, -290) and the local rectangle (-390, 0, 780, 50).
        const Vector2 size = Mul(_anchorMax - _anchorMin, parentSize) + _sizeDelta;
        const Vector2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
        position = parentRect.Min() + Mul(parentSize, anchor) + _anchoredPosition;
        rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    }
    _dirty = false;
    // An equal result keeps the old stamp, so children don't recompute for nothing.
    if (_stamp == 0 || rect != _rect || position != _position) {
        _rect = rect;
        _position = position;
        _stamp = ++g_lastStamp;
    }
}

engine::Rect RectTransform::Rect() const {
    EnsureLayout();
    return _rect;
}

Vector2 RectTransform::LocalPivotPosition() const {
    EnsureLayout();
    return _position;
}

std::uint64_t RectTransform::LayoutStamp() const {
    EnsureLayout();
    return _stamp;
}

Affine2 RectTransform::LocalToParent() const {
    const Transform& t = GetTransform();
    const Vector2 p = LocalPivotPosition(), s = t.LocalScale();
    // Most UI is upright: no need for the trigonometry.
    if (t.LocalRotation() == 0.0f) return {s.x, 0.0f, 0.0f, s.y, p.x, p.y};
    return Affine2::TRS(p, t.LocalRotation(), s);
}

// The recursion ends at the root canvas, whose own rotation and scale are not applied, or at an
// object whose parent has no RectTransform, where local units count as pixels.
Affine2 RectTransform::LocalToScreen() const {
    if (Canvas* canvas = DrivingCanvas()) {
        // Screen space: the rectangle's lower-left corner is the screen's.
        const float s = canvas->ScaleFactor();
        const engine::Rect r = Rect();
        return {s, 0.0f, 0.0f, s, -r.x * s, -r.y * s};
    }
    const RectTransform* parent = ParentRect();
    return parent ? parent->LocalToScreen() * LocalToParent() : LocalToParent();
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return LocalToScreen().Inverse().Apply(screen);
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    const Affine2 m = LocalToScreen();
    const engine::Rect r = Rect();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
            m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

engine::Rect RectTransform::ScreenRect() const {
    return Rect().Mapped(LocalToScreen());
}

// Tests in local space, so a rotated rectangle is matched exactly and not by its screen bounds.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const Affine2 m = LocalToScreen();
    // A zero scale collapses the rectangle: nothing lies inside it.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    return Rect().Contains(m.Inverse().Apply(screen));
}

}  // namespace engine
