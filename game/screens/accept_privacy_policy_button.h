#pragma once
// AcceptPrivacyPolicyButton: the privacy dialog's accept button.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class AcceptPrivacyPolicyButton : public engine::Component {
public:
    ENGINE_COMPONENT(AcceptPrivacyPolicyButton)

    /// Gives the ad network the player's consent, then sets Saves::PrivacyPolicy() to 1,
    /// which lets the loading screen go on. Bound to the button's click in content.
    void OnClick();
};

}  // namespace kelvane
