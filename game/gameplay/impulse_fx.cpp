/*
 * Clips write the three values through setters registered during static initialisation, and
 * LateUpdate hands them to the renderers through Apply. Nothing is cached between frames, so a
 * changed value or renderer list takes effect at the next Apply.
 */
#include "game/gameplay/impulse_fx.h"

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/render/renderer_component.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ImpulseFX);

namespace {

const bool kAnimated = [] {
    engine::AnimatedProperty::RegisterFloatOf<ImpulseFX>(
        "ImpulseFX._Size", [](ImpulseFX& fx, float v) { fx.SetSize(v); });
    engine::AnimatedProperty::RegisterFloatOf<ImpulseFX>(
        "ImpulseFX._SizeScale", [](ImpulseFX& fx, float v) { fx.SetSizeScale(v); });
    engine::AnimatedProperty::RegisterColorOf<ImpulseFX>(
        "ImpulseFX._ColorAdditive", [](ImpulseFX& fx, engine::Color c) { fx.SetColorAdditive(c); });
    return true;
}();

}  // namespace

void ImpulseFX::Visit(engine::FieldVisitor& v) {
    v.Field("_ColorAdditive", _ColorAdditive);
    v.Field("_Size", _Size);
    v.Field("_SizeScale", _SizeScale);
    v.Field("Renderers", _renderers);
}

void ImpulseFX::LateUpdate() {
    Apply();
}

void ImpulseFX::Apply() {
    // The product stays in a local, so _Size is left as set and repeated calls don't compound:
    // size 2 with scale 1.5 writes 3 each time.
    const float size = _Size * _SizeScale;
    for (const auto& r : _renderers) {
        if (!r) continue;
        r->SetPropertyColor("_ColorAdditive", _ColorAdditive);
        r->SetPropertyFloat("_Size", size);
    }
}

}  // namespace kelvane
