/*
 * Holds what drawable components share: colour, tint, the pointer flag and the default hit test
 * against the rectangle. Colour and alpha are also registered as animated properties, which write
 * through SetColor.
 */
#include "engine/ui/graphic.h"

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
const bool kAnimatedGraphic =
    AnimatedProperty::RegisterColorOf<Graphic>("Graphic.color",
                                               [](Graphic& g, Color c) { g.SetColor(c); }) &&
    AnimatedProperty::RegisterFloatOf<Graphic>("Graphic.color.a", [](Graphic& g, float a) {
        // Only alpha is replaced, so an animation of it leaves the other channels as they are.
        Color c = g.GetColor();
        c.a = a;
        g.SetColor(c);
    });
}  // namespace

void Graphic::Visit(FieldVisitor& v) {
    v.Field("_color", _color);
    v.Field("_raycastTarget", _raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor(float groupAlpha) const {
    // The group alpha scales opacity only: colour alpha 0.8, tint alpha 0.5 and group alpha 0.5
    // give 0.2.
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b,
            _color.a * _tint.a * groupAlpha};
}

bool Graphic::ContainsLocalPoint(Vector2 local) const {
    RectTransform* rt = GetRectTransform();
    // Without a RectTransform nothing can be hit.
    return rt && rt->Rect().Contains(local);
}

bool Graphic::CoversTarget(const UIDrawContext&, int, int) const {
    return false;
}

void Graphic::Prepare(const UIDrawContext&) {}

}  // namespace engine
