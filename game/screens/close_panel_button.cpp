#include "game/screens/close_panel_button.h"

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/screens/ui.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ClosePanelButton);

void ClosePanelButton::Visit(engine::FieldVisitor& v) {
    v.Field("_button", _button);
}

void ClosePanelButton::Awake() {
    if (!_button) _button.Reset(GetComponent<engine::Button>());
    engine::Button* button = _button.Get();
    if (!button) return;
    // The manager is looked up at each click, so the order in which a scene wakes its
    // buttons and its manager does not matter.
    _clickToken = button->OnClick().AddListener([this] {
        if (UI* ui = UI::Instance()) {
            ui->Back();
        } else {
            engine::Log::Error("ClosePanelButton on \"" + Name() + "\": no panel manager");
        }
    });
}

void ClosePanelButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

}  // namespace kelvane
