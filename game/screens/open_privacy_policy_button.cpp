/*
 * Opens one of two authored addresses in the system browser, with the choice between them fixed at
 * compile time.
 */
#include "game/screens/open_privacy_policy_button.h"

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/platform/browser.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(OpenPrivacyPolicyButton);
// Registered because the click is bound to this method in content, not in C++.
ENGINE_REGISTER_METHOD(OpenPrivacyPolicyButton, OnClick);

void OpenPrivacyPolicyButton::Visit(engine::FieldVisitor& v) {
    v.Field("_urlAndroid", _urlAndroid);
    v.Field("_urlIos", _urlIos);
}

const std::string& OpenPrivacyPolicyButton::Url() const {
#if defined(__APPLE__)
    return _urlIos;
#else
    return _urlAndroid;
#endif
}

void OpenPrivacyPolicyButton::OnClick() {
    engine::Browser::OpenURL(Url());
}

}  // namespace kelvane
