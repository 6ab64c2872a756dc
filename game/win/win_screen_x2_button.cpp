/*
 * Splits a coin prize into a draw and a later top-up that share `_stars`. Init() has to run first,
 * since ReceiveX2() works from the amount it stored; a click just hands the ad service a callback
 * that leads there. Each linked object is looked up at the moment of use and skipped when its
 * reference yields null, so the remaining updates still happen.
 */
#include "game/win/win_screen_x2_button.h"

#include <string>

#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/win/win_screen_next_level_button.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenX2Button);

namespace {
// "+" and the coins; built by appending (GCC 12 warns falsely on "+" + std::to_string).
std::string Plus(int coins) {
    std::string text = "+";
    text += std::to_string(coins);
    return text;
}
}  // namespace
ENGINE_REGISTER_METHOD(WinScreenX2Button, OnClick);

void WinScreenX2Button::Visit(engine::FieldVisitor& v) {
    v.Field("_x2button", _x2button);
    v.Field("_starsText", _starsText);
    v.Field("_starsMultipleText", _starsMultipleText);
    v.Field("_playButton", _playButton);
    v.Field("_minRange", _minRange);
    v.Field("_maxRange", _maxRange);
    v.Field("_multiplier", _multiplier);
}

void WinScreenX2Button::Init() {
    // Both ends included.
    const int base = engine::Random::Range(_minRange, _maxRange + 1);
    // For example, a draw of 15 with a multiplier of 2 gives 30 coins, and the offer then reads
    // 150.
    _stars = base * _multiplier;
    if (engine::Label* text = _starsText.Get()) text->SetText(Plus(_stars));
    if (engine::Label* offer = _starsMultipleText.Get())
        offer->SetText(std::to_string(_stars * kVideoMultiplier));
    if (WinScreenNextLevelButton* next = _playButton.Get()) next->SetPendingReward(_stars);
    // A new reward comes with a new offer, also after the last screen's video.
    if (engine::SceneObject* video = _x2button.Get()) video->SetActive(true);
}

void WinScreenX2Button::OnClick() {
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Warning("Rewarded video not available");
        return;
    }
    // The callback can run after this component is gone, so it holds a Ref instead of `this` and
    // does nothing once Get() returns null.
    const engine::Ref<WinScreenX2Button> self(this);
    ads->ShowRewardedVideo([self] {
        if (WinScreenX2Button* button = self.Get()) button->ReceiveX2();
    });
}

void WinScreenX2Button::ReceiveX2() {
    // Adds the difference instead of setting a total: with a base of 30, a pending 30 grows by 30
    // * 4 to 150.
    if (WinScreenNextLevelButton* next = _playButton.Get())
        next->SetPendingReward(next->PendingReward() + _stars * (kVideoMultiplier - 1));
    if (engine::SceneObject* video = _x2button.Get()) video->SetActive(false);
    if (engine::Label* text = _starsText.Get()) text->SetText(Plus(_stars * kVideoMultiplier));
}

}  // namespace kelvane
