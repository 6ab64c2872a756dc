#pragma once
// OpenPrivacyPolicyButton: opens the privacy policy's page in the system browser.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class OpenPrivacyPolicyButton : public engine::Component {
public:
    ENGINE_COMPONENT(OpenPrivacyPolicyButton)

    void Visit(engine::FieldVisitor& v) override;

    /// The page's address for the platform the game is built for (the Android one on
    /// Android and on the desktop build).
    const std::string& Url() const;
    /// Opens Url() in the system browser, which takes only http and https addresses.
    /// Bound to the button's click in content.
    void OnClick();

private:
    std::string _urlAndroid;
    std::string _urlIos;
};

}  // namespace kelvane
