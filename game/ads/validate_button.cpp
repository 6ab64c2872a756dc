#include "game/ads/validate_button.h"

#include "game/ads/ad_network_provider.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ValidateButton);

void ValidateButton::Validate() {
    AdNetworkProvider::Get()->ValidateIntegration();
}

}  // namespace kelvane
