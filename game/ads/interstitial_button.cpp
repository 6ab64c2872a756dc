#include "game/ads/interstitial_button.h"

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/ads/advertising.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(InterstitialButton);

void InterstitialButton::Visit(engine::FieldVisitor& v) {
    v.Field("button", _button);
}

void InterstitialButton::Awake() {
    if (!_button) _button = GetComponent<engine::Button>();
    if (!_button) {
        engine::Log::Error("InterstitialButton on \"" + Name() + "\": no button to listen to");
        return;
    }
    _clickToken = _button->OnClick().AddListener([this] { OnButtonClick(); });
}

void InterstitialButton::OnDestroy() {
    if (engine::Button* b = _button.Get()) b->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void InterstitialButton::OnButtonClick() {
    if (DevMode::On && Saves::AdvertisingDisabled().Value() > 0) return;
    // Adverts start only once the privacy policy is accepted; until then a click shows
    // nothing rather than reaching a service that does not exist.
    if (Advertising* ads = Advertising::Instance()) ads->ShowInterstitial();
}

}  // namespace kelvane
