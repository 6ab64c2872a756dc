#include "game/gameplay/fluids.h"

#include <bit>
#include <cstdint>

#include "engine/anim/animated_property.h"
#include "engine/anim/animator.h"
#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer_component.h"
#include "game/foundation/common_routines.h"
#include "game/foundation/live_target.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Fluids);
ENGINE_REGISTER_METHOD(Fluids, Cut);

namespace {

// The fill animation drives these values through clips.
const bool kAnimated = [] {
    engine::AnimatedProperty::RegisterFloatOf<Fluids>(
        "Fluids._levelOld", [](Fluids& f, float v) { f.SetLevelOld(v); });
    engine::AnimatedProperty::RegisterFloatOf<Fluids>("Fluids._level",
                                                      [](Fluids& f, float v) { f.SetLevel(v); });
    engine::AnimatedProperty::RegisterFloatOf<Fluids>("Fluids._blend",
                                                      [](Fluids& f, float v) { f.SetBlend(v); });
    return true;
}();

// Height of a full fluid body above the empty one (local units).
constexpr float kFullHeight = 1.2f;

// Equal bit for bit (-0 is not 0, a NaN equals the same NaN).
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(engine::Vector2 a, engine::Vector2 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}

}  // namespace

void Fluids::Visit(engine::FieldVisitor& v) {
    _shownKnown = false;  // the visitor may change the curve
    _coloursHeld = false;  // and the renderers
    v.Field("_animator", _animator);
    v.Field("_levelOld", _levelOld);
    v.Field("_level", _level);
    v.Field("_colorOld", _colorOld);
    v.Field("_color", _color);
    v.Field("_blend", _blend);
    v.Field("_curve", _curve);
    v.Field("_fluid", _fluid);
    v.Field("_ps", _ps);
    v.Field("_renderers", _renderers);
}

void Fluids::Awake() {
    _blend = 0.0f;
    UpdateFluidState();
}

void Fluids::OnAnimationEvent(const std::string& name) {
    if (name == "Cut") Cut();
}

void Fluids::Play(std::function<void()> onFinished) {
    if (_animator) _animator->SetTrigger("Cut");
    StartRoutine(FollowEveryFrame());
    StartRoutine(CommonRoutines::WaitSecs(1.0f, std::move(onFinished)));
}

void Fluids::Cut() {
    if (!_ps) return;
    // Stopped first, so that a splash still playing starts its cycle again.
    _ps->Stop();
    _ps->Clear();
    _ps->Play();
}

// Whether the body shows the level and width last worked out.
[[gnu::always_inline]] inline bool Fluids::BodyShows(const engine::Transform& body) const {
    return SameBits(body.LocalScale(), engine::Vector2{_shownWidth, 1.0f}) &&
           SameBits(body.LocalPosition(), engine::Vector2{0.0f, kFullHeight * _shownLevel});
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from
// the code that runs once.
[[gnu::hot]] void Fluids::UpdateFluidState() {
    if (!AtRest()) ShowFluidState();
}

// A fluid at rest (the values it showed last, its body and its renderers still showing
// them) has nothing to do; that is told with no call on the way, and the rest is left to
// ShowFluidState.
[[gnu::always_inline]] inline bool Fluids::AtRest() const {
    if (_shownKnown && _coloursHeld && SameBits(_blend, _shownFrom.blend) &&
        SameBits(_levelOld, _shownFrom.levelOld) && SameBits(_level, _shownFrom.level) &&
        _coloursHeldAt == engine::RendererComponent::ColorOverrideChanges()) {
        const engine::SceneObject* fluid = LiveTarget(_fluid);
        return !fluid || BodyShows(fluid->GetTransform());
    }
    return false;
}

// Apart from UpdateFluidState, which most frames leave early: its registers and calls would
// cost them all. Hot with it: the frames of a fill run it.
[[gnu::hot, gnu::noinline]] void Fluids::ShowFluidState() {
    // The shown level, width and colour follow from the blend, the levels and the colours
    // alone (the curve changes only through Visit and the colours through their setters,
    // which forget them): a frame that brings the same values as the last one reuses them.
    if (!_shownKnown || !SameBits(_blend, _shownFrom.blend) ||
        !SameBits(_levelOld, _shownFrom.levelOld) || !SameBits(_level, _shownFrom.level)) {
        _shownFrom = {_blend, _levelOld, _level};
        _shownBlend = engine::mathf::Clamp01(_blend);
        _shownLevel = engine::mathf::Clamp01(engine::mathf::Lerp(_levelOld, _level, _shownBlend));
        _shownWidth = _curve.Evaluate(_shownLevel);
        _shownColor = engine::Color::Lerp(_colorOld, _color, _shownBlend);
        _shownKnown = true;
        _coloursHeld = false;
    }
    if (engine::SceneObject* fluid = LiveTarget(_fluid)) {
        engine::Transform& body = fluid->GetTransform();
        // Setting what the body holds already would move nothing; it is left alone then.
        if (!BodyShows(body)) {
            body.SetLocalScale({_shownWidth, 1.0f});
            body.SetLocalPosition({0.0f, kFullHeight * _shownLevel});
        }
    }
    // Renderers that hold the colour already would be set to what they show.
    if (_coloursHeld && _coloursHeldAt == engine::RendererComponent::ColorOverrideChanges())
        return;
    const engine::Color color = _shownColor;
    static const std::string kColor = "_Color";  // made once: this runs every frame
    for (const auto& r : _renderers)
        if (engine::RendererComponent* renderer = LiveTarget(r))
            renderer->SetPropertyColor(kColor, color);
    _coloursHeld = true;
    _coloursHeldAt = engine::RendererComponent::ColorOverrideChanges();
}

// Marked hot with UpdateFluidState.
[[gnu::hot]] engine::Routine Fluids::FollowEveryFrame() {
    for (;;) {
        // UpdateFluidState, with the check of a fluid at rest in place: no call then.
        if (!AtRest()) ShowFluidState();
        co_await engine::NextFrame{};
    }
}

}  // namespace kelvane
