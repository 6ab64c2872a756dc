/*
 * Exposes one method to content by name and forwards it to the network the provider returns.
 */
#include "game/ads/validate_button.h"

#include "engine/content/persistent_event.h"
#include "game/ads/ad_network_provider.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ValidateButton);
ENGINE_REGISTER_METHOD(ValidateButton, Validate);

void ValidateButton::Validate() {
    AdNetworkProvider::Get()->ValidateIntegration();
}

}  // namespace kelvane
