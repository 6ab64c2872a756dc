/*
 * Trades a rewarded video for the opened gift: the click requests the video, and its reward
 * callback plays the gift's opening script. Without an ad service it only logs a warning.
 */
#include "game/win/win_screen_open_gift_button.h"

#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "game/ads/advertising.h"
#include "game/win/win_screen_gift_component.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenOpenGiftButton);
ENGINE_REGISTER_METHOD(WinScreenOpenGiftButton, Click);

void WinScreenOpenGiftButton::Visit(engine::FieldVisitor& v) {
    v.Field("_giftComponent", _giftComponent);
}

void WinScreenOpenGiftButton::Click() {
    Advertising* ads = Advertising::Instance();
    if (!ads) {
        engine::Log::Warning("Rewarded video not available");
        return;
    }
    // The callback gets its own copy of the reference, so it does not need this button and looks
    // the gift up only when the reward arrives.
    const engine::Ref<WinScreenGiftComponent> gift = _giftComponent;
    ads->ShowRewardedVideo([gift] {
        // The reward arrives when the video closes: the screen may have moved on since.
        if (WinScreenGiftComponent* g = gift.Get(); g && g->IsActiveAndEnabled()) g->OpenGift();
    });
}

}  // namespace kelvane
