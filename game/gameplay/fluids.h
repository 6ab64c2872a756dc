#pragma once
// Fluids: the fill effect of the basket, in the ball's colour.
//
// The fluid shows a fill level blended from LevelOld() to Level() by Blend(): the fluid
// body rises with the level and takes the width the curve gives for it, and every listed
// renderer gets its own "_Color" override blended from OldColor() to NewColor(). The
// authored fill animation drives the levels and the blend (as the animated properties
// "Fluids._levelOld", "Fluids._level" and "Fluids._blend") and raises "Cut" for the splash;
// the code only reads those values, once every frame from the first Play() on.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_event_receiver.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/gameplay/i_fluid_effect.h"

namespace engine {
class Animator;
class ParticleSystem;
class RendererComponent;
}  // namespace engine

namespace kelvane {

class Fluids : public engine::Component,
               public IFluidEffect,
               public engine::IAnimationEventReceiver {
public:
    ENGINE_COMPONENT(Fluids)

    void Visit(engine::FieldVisitor& v) override;
    /// Sets the blend to 0 and shows the fluid once.
    void Awake() override;
    /// "Cut" from the fill animation restarts the splash.
    void OnAnimationEvent(const std::string& name) override;

    /// Sets the animator's "Cut" trigger, keeps the fluid following its values every frame
    /// from now on, and calls onFinished (when given) 1 s of game time later.
    void Play(std::function<void()> onFinished) override;
    /// Clears the splash and plays it from the start.
    void Cut();
    /// Shows the current levels, blend and colours once.
    void UpdateFluidState();

    /// The colour blended to (the ball's colour once the basket sets it).
    engine::Color NewColor() const override { return _color; }
    void SetNewColor(engine::Color c) override {
        _color = c;
        _shownKnown = false;  // the colour shown follows from it
    }
    /// The colour blended from.
    engine::Color OldColor() const override { return _colorOld; }
    void SetOldColor(engine::Color c) override {
        _colorOld = c;
        _shownKnown = false;  // the colour shown follows from it
    }
    /// Blend factor from the old to the new values; shown limited to 0..1.
    float Blend() const { return _blend; }
    void SetBlend(float blend) { _blend = blend; }
    /// Fill levels blended between (0 empty, 1 full; shown limited to 0..1).
    float LevelOld() const { return _levelOld; }
    void SetLevelOld(float level) { _levelOld = level; }
    float Level() const { return _level; }
    void SetLevel(float level) { _level = level; }

private:
    engine::Routine FollowEveryFrame();
    /// UpdateFluidState for a fluid that may not be at rest.
    void ShowFluidState();
    /// Whether the values, the body and the renderers show what was shown last.
    bool AtRest() const;
    /// Whether the body shows the shown level and width.
    bool BodyShows(const engine::Transform& body) const;

    engine::Ref<engine::Animator> _animator;
    float _levelOld = 0.0f;
    float _level = 0.0f;
    engine::Color _colorOld = engine::Color::White();
    engine::Color _color = engine::Color::White();
    float _blend = 0.0f;
    engine::AnimationCurve _curve;
    engine::Ref<engine::SceneObject> _fluid;
    engine::Ref<engine::ParticleSystem> _ps;
    std::vector<engine::Ref<engine::RendererComponent>> _renderers;

    // What UpdateFluidState showed last and the values it came from.
    struct ShownFrom {
        float blend, levelOld, level;
    };
    ShownFrom _shownFrom{};
    float _shownBlend = 0.0f;  // the blend limited to 0..1
    float _shownLevel = 0.0f;  // the fill level shown
    float _shownWidth = 0.0f;  // the curve's width for it
    engine::Color _shownColor;  // the colours blended by the shown blend
    bool _shownKnown = false;
    // The renderers took _shownColor when RendererComponent::ColorOverrideChanges() was
    // _coloursHeldAt: while it stands, their overrides hold it still. Cleared whenever
    // _shownColor is worked out again or the renderers may be others.
    bool _coloursHeld = false;
    std::uint64_t _coloursHeldAt = 0;
};

}  // namespace kelvane
