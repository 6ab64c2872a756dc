#pragma once
// VideoForCurrencyButton: coins for a watched rewarded video.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

/// Shows "+500" (GameConstants::SoftMoneyFromVideo) in `_text`. OnClicked(), bound to the
/// button's click in content, asks the ad service for a rewarded video; the coins are
/// added once, when that video closes after its reward, even if the button is gone by
/// then. No video available: nothing is given.
class VideoForCurrencyButton : public engine::Component {
public:
    ENGINE_COMPONENT(VideoForCurrencyButton)

    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;

    /// Asks for a rewarded video whose reward is RewardedSuccess().
    void OnClicked();
    /// Adds GameConstants::SoftMoneyFromVideo to Saves::SoftCurrency().
    static void RewardedSuccess();

private:
    engine::Ref<engine::Label> _text;
};

}  // namespace kelvane
