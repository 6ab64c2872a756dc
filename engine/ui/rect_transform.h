#pragma once
// RectTransform: the layout rectangle of a user-interface object.
//
// Every object of a canvas tree carries one beside its Transform. The Transform gives the
// hierarchy, the active flags, and a local rotation (degrees) and scale that turn and
// grow the object about its pivot; the Transform's local position is not used by the UI:
// the RectTransform alone places the object (animate "RectTransform.anchoredPosition.x"
// and ".y" to move UI).
//
// Units are canvas units (reference pixels): the root canvas's rectangle is the screen
// divided by the canvas's scale factor. A child's rectangle is placed in its parent's:
// - the anchors are fractions of the parent's rectangle (0,0 lower-left .. 1,1 upper-right);
//   equal anchors pin the child to one point, different anchors stretch it with the parent;
// - size = (anchorMax - anchorMin) * parent size + sizeDelta;
// - the pivot (fractions of the child's own rectangle) sits at the anchor point (the
//   anchors' rectangle interpolated by the pivot) moved by anchoredPosition.
// Local coordinates have their origin at the pivot, so Rect() is (-pivot * size, size).
//
// Rect() is computed on demand and cached; a change of the fields, of a parent's
// rectangle, of the parent itself or of the screen recomputes it on the next query.
#include <array>
#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/affine2.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

/// The two axes of a rectangle.
enum class EAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    ENGINE_COMPONENT(RectTransform)

    void Visit(FieldVisitor& v) override;

    /// Lower-left anchor, fractions of the parent's rectangle (default 0.5, 0.5).
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 a);
    /// Upper-right anchor, fractions of the parent's rectangle (default 0.5, 0.5).
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 a);
    /// The point of the rectangle that the anchors place, fractions of its size (default 0.5, 0.5).
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 p);
    /// Offset of the pivot from the anchor point, canvas units.
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 p);
    /// Size beyond the anchors' share of the parent, canvas units (default 100, 100).
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    /// Sets anchors, pivot, position and size together (for code-built UI).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);
    /// Fills the parent, with edges inset by the offsets (canvas units; positive insets).
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    /// Makes the size along the axis `size` canvas units with the anchors as they are.
    void SetSizeWithCurrentAnchors(EAxis axis, float size);

    /// The rectangle in local canvas units, origin at the pivot.
    engine::Rect Rect() const;
    /// The size of the rectangle, canvas units.
    Vector2 Size() const { return Rect().Size(); }
    /// Where the pivot sits in the parent's local space (canvas units).
    Vector2 LocalPivotPosition() const;
    /// Maps this object's local space into the parent's local space (pivot position, then
    /// the Transform's local rotation and scale).
    Affine2 LocalToParent() const;
    /// Maps local canvas units to screen pixels (origin bottom-left, y up).
    Affine2 LocalToScreen() const;
    /// The screen point in local canvas units.
    Vector2 ScreenToLocal(Vector2 screen) const;
    /// The corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> WorldCorners() const;
    /// The screen-pixel rectangle spanning the corners.
    engine::Rect ScreenRect() const;
    /// True when the screen point lies inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screen) const;

    /// The RectTransform of the direct parent; nullptr when the parent has none or at the root.
    RectTransform* ParentRect() const;
    /// The root Canvas on this object, which sizes it to the screen; nullptr otherwise.
    Canvas* DrivingCanvas() const;
    /// The root canvas on or above this object; nullptr outside every canvas.
    Canvas* RootCanvas() const;

    /// Takes a new, never used value whenever the computed rectangle or pivot position
    /// changes, so dependents can tell that their cache is stale.
    std::uint64_t LayoutStamp() const;

private:
    friend class Canvas;
    void MarkDirty() { _dirty = true; }
    void EnsureLayout() const;
    // A Canvas came to this object: look it up again (one that goes reads empty by itself).
    void ForgetCanvas() {
        _canvasKnown = false;
        _dirty = true;
    }
    Canvas* OwnCanvas() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100.0f, 100.0f};

    // Cached layout; `_parentStamp` and `_parentSeen` tell when the parent changed.
    mutable bool _dirty = true;
    mutable engine::Rect _rect{};
    mutable Vector2 _position{};
    mutable Vector2 _rootSize{};
    mutable std::uint64_t _stamp = 0;
    mutable std::uint64_t _parentStamp = 0;
    mutable const RectTransform* _parentSeen = nullptr;
    mutable bool _wasRoot = false;
    // Looked up once: the parent's RectTransform (again when the parent changes) and the
    // Canvas on this object (again when a new canvas wakes).
    mutable const Transform* _parentTransform = nullptr;
    mutable Ref<RectTransform> _parentRect;
    mutable Ref<Canvas> _canvas;
    mutable bool _canvasKnown = false;
};

}  // namespace engine
