/*
 * Stores the player's acceptance when the button's click calls it.
 */
#include "game/screens/accept_privacy_policy_button.h"

#include "engine/content/persistent_event.h"
#include "game/ads/advertising.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(AcceptPrivacyPolicyButton);
ENGINE_REGISTER_METHOD(AcceptPrivacyPolicyButton, OnClick);

void AcceptPrivacyPolicyButton::OnClick() {
    Advertising::SetConsent(true);
    // Written after the consent, so whatever reacts to this value finds the consent already given.
    Saves::PrivacyPolicy().SetValue(1);
}

}  // namespace kelvane
