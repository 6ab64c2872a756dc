#pragma once
// InterstitialButton: asks the ad service for an interstitial after each click of its
// button. The service itself decides whether one shows (loaded and cooldown over) or is
// only requested.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace kelvane {

class InterstitialButton : public engine::Component {
public:
    ENGINE_COMPONENT(InterstitialButton)

    void Visit(engine::FieldVisitor& v) override;
    /// Listens to `button` (or, when empty, the Button on the same object).
    void Awake() override;
    void OnDestroy() override;

    /// The click: ShowInterstitial() on the running service, unless the developer build
    /// has adverts switched off (Saves::AdvertisingDisabled() above 0). Before the service
    /// runs nothing happens.
    void OnButtonClick();

private:
    engine::Ref<engine::Button> _button;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
