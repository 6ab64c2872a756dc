/*
 * Pays coins for a rewarded video. A click announces the video and asks the ad service for it; the
 * reward then goes through Grant, which updates the saved balance and reports completion. Without
 * an ad service the click ends in a warning and no coins are given.
 */
#include "game/store/watch_video_for_stars_button.h"

#include <string>
#include <utility>

#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"
#include "game/foundation/saves.h"
#include "game/store/store_events.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WatchVideoForStarsButton);
ENGINE_REGISTER_METHOD(WatchVideoForStarsButton, OnClicked);

void WatchVideoForStarsButton::Visit(engine::FieldVisitor& v) {
    v.Field("_softCurrencyAmount", _softCurrencyAmount);
    v.Field("_text", _text);
}

// The caption is rebuilt on each enable from the authored amount: 250 shows as "+250".
void WatchVideoForStarsButton::OnEnable() {
    engine::Label* text = _text.Get();
    if (!text) return;
    std::string caption = "+";
    caption += std::to_string(_softCurrencyAmount);
    text->SetText(std::move(caption));
}

void WatchVideoForStarsButton::OnClicked() {
    StoreEvents::OnShowRewarded.Raise();
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Warning("Rewarded video not available");
        return;
    }
    // The amount is copied at the click and Grant is static, so the callback never touches this
    // button, which may be gone by the time the reward arrives.
    ads->ShowRewardedVideo([coins = _softCurrencyAmount] { Grant(coins); });
}

void WatchVideoForStarsButton::Success() {
    Grant(_softCurrencyAmount);
}

void WatchVideoForStarsButton::Grant(int coins) {
    PrefsInt& softCurrency = Saves::SoftCurrency();
    // The balance is changed before the event is raised, so listeners that read it see the new
    // total.
    softCurrency.SetValue(softCurrency.Value() + coins);
    StoreEvents::OnRewardedComplete.Raise();
}

}  // namespace kelvane
