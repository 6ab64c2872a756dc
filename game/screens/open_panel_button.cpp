/*
 * Turns clicks on a button into a request to open one panel. Awake subscribes Clicked and keeps
 * the token, Clicked raises the event and then asks the panel manager, and OnDestroy uses the
 * token to unsubscribe.
 */
#include "game/screens/open_panel_button.h"

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/screens/ui.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(OpenPanelButton);

void OpenPanelButton::Visit(engine::FieldVisitor& v) {
    v.Field("_panel", _panel);
    v.Field("_button", _button);
}

void OpenPanelButton::Awake() {
    if (!_button) _button.Reset(GetComponent<engine::Button>());
    if (engine::Button* button = _button.Get())
        _clickToken = button->OnClick().AddListener([this] { Clicked(); });
}

void OpenPanelButton::OnDestroy() {
    // The button may live on another object and outlive this component.
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void OpenPanelButton::Clicked() {
    OnShowPanel.Raise();
    // Looked up on each click, so the panel manager need not exist yet when this component awakes.
    if (UI* ui = UI::Instance()) {
        ui->Open(static_cast<int>(_panel));
    } else {
        engine::Log::Error("OpenPanelButton on \"" + Name() + "\": no panel manager to open " +
                           std::to_string(static_cast<int>(_panel)));
    }
}

}  // namespace kelvane
