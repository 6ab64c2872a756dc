#pragma once
// Graphic: the base of every drawable user-interface component (Image, Label).
#include "engine/content/type_registry.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;
struct UIDrawContext;

/// A drawable part of a canvas tree, filling the RectTransform of its object. It draws in
/// GetColor() times the runtime Tint() (set by buttons), with the alpha of the canvas
/// groups above it. When RaycastTarget() is set it stops the pointer: it is what the
/// event system hits, whatever its alpha.
class Graphic : public Component {
public:
    /// Declares _color and _raycastTarget; derived graphics call it first.
    void Visit(FieldVisitor& v) override;

    /// The base colour (default white).
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// A runtime colour multiplier, not authored (default white).
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    /// Whether the pointer can hit this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    /// The RectTransform of the object; nullptr when it has none.
    RectTransform* GetRectTransform() const;
    /// Colour times tint, with its alpha times the groups' alpha.
    Color DrawColor(float groupAlpha) const;

    /// Appends the graphic's triangles to the frame.
    virtual void Draw(const UIDrawContext& ctx) = 0;
    /// True when a point in local canvas units lies on the graphic (default: inside the rect).
    virtual bool ContainsLocalPoint(Vector2 local) const;
    /// True when the next Draw in this placement paints every pixel of the target, a
    /// width x height pixel rectangle at the origin, opaquely (default: false).
    virtual bool CoversTarget(const UIDrawContext& ctx, int width, int height) const;
    /// Makes what the next Draw needs (text rasterised, images decoded) without drawing, so
    /// that a graphic hidden under a cover, or about to be shown, shows without a wait
    /// (default: nothing).
    virtual void Prepare(const UIDrawContext& ctx);

protected:
    explicit Graphic(bool raycastTarget = true) : _raycastTarget(raycastTarget) {}

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget;
};

}  // namespace engine
