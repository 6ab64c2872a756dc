/*
 * Writes the coin amount on the label when enabled and, on a click, hands the ad service a reward
 * callback. Label and payout read the same constant, so the amount shown is the amount added.
 */
#include "game/ads/video_for_currency_button.h"

#include <string>
#include <utility>

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(VideoForCurrencyButton);
ENGINE_REGISTER_METHOD(VideoForCurrencyButton, OnClicked);

void VideoForCurrencyButton::Visit(engine::FieldVisitor& v) {
    v.Field("_text", _text);
}

void VideoForCurrencyButton::OnEnable() {
    if (engine::Label* label = _text.Get()) {
        std::string text = "+";
        text += std::to_string(GameConstants::SoftMoneyFromVideo);
        label->SetText(std::move(text));
    }
}

void VideoForCurrencyButton::OnClicked() {
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Info("Rewarded video not available");
        return;
    }
    // The callback is a static function, so it holds no pointer to this button and can still run
    // after the button is destroyed.
    ads->ShowRewardedVideo(&VideoForCurrencyButton::RewardedSuccess);
}

void VideoForCurrencyButton::RewardedSuccess() {
    Saves::SoftCurrency().Add(GameConstants::SoftMoneyFromVideo);
}

}  // namespace kelvane
