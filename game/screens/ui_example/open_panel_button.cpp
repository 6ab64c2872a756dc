/*
 * Forwards an authored panel id to the panel manager when the registered method is called. The
 * manager is looked up on each call, so a button created before it still works once it exists.
 */
#include "game/screens/ui_example/open_panel_button.h"

#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "game/screens/ui.h"

namespace kelvane::UIExample {

ENGINE_REGISTER_COMPONENT_AS(OpenPanelButton, "UIExample.OpenPanelButton");
ENGINE_REGISTER_METHOD_AS(OpenPanelButton, "UIExample.OpenPanelButton", OpenPanel);

void OpenPanelButton::Visit(engine::FieldVisitor& v) {
    v.Field("_id", _id);
}

void OpenPanelButton::OpenPanel() {
    if (UI* ui = UI::Instance()) {
        // The manager keys panels by plain int, hence the cast.
        ui->Open(static_cast<int>(_id));
    } else {
        engine::Log::Error("UIExample.OpenPanelButton on \"" + Name() +
                           "\": no panel manager to open " + std::to_string(static_cast<int>(_id)));
    }
}

}  // namespace kelvane::UIExample
