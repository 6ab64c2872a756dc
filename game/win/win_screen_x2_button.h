#pragma once
// WinScreenX2Button: the gift's coin prize and its video offer. Init() draws the base
// reward (a whole number from `_minRange` to `_maxRange`, times `_multiplier`), shows it as
// "+N", offers five times it for a rewarded video, and makes it the next-level button's
// pending reward. A watched video raises the pending reward to five times the base (the
// base plus four more), shows "+5N" and hides the video button.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace kelvane {

class WinScreenNextLevelButton;

class WinScreenX2Button : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenX2Button)

    /// The video multiplies the coin reward by this.
    static constexpr int kVideoMultiplier = 5;

    /// Declares _x2button, _starsText, _starsMultipleText, _playButton, _minRange,
    /// _maxRange and _multiplier.
    void Visit(engine::FieldVisitor& v) override;

    /// Draws a new base reward (see the top of this file); the video offer shows again.
    void Init();
    /// Asks the ad service for a rewarded video whose reward is ReceiveX2.
    void OnClick();
    /// The video's reward: the pending coins become five times the base.
    void ReceiveX2();

    /// The base reward of the current screen, coins.
    int Stars() const { return _stars; }

private:
    engine::Ref<engine::SceneObject> _x2button;
    engine::Ref<engine::Label> _starsText;
    engine::Ref<engine::Label> _starsMultipleText;
    engine::Ref<WinScreenNextLevelButton> _playButton;
    int _minRange = 0;
    int _maxRange = 0;
    int _multiplier = 1;

    int _stars = 0;
};

}  // namespace kelvane
