/*
 * Opens the settings panel from a template: a click copies the prototype beside this button, then
 * Setup gives the copy the log object and fills its labels.
 */
#include "game/dev/dev_button.h"

#include "engine/content/instantiate.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/dev/dev_settings_panel.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevButton);
ENGINE_REGISTER_METHOD(DevButton, OnClick);

void DevButton::Visit(engine::FieldVisitor& v) {
    v.Field("_devPanelTemplate", _devPanelTemplate);
    v.Field("_logger", _logger);
}

DevSettingsPanel* DevButton::OnClick() {
    DevSettingsPanel* prototype = _devPanelTemplate.Get();
    if (!prototype) {
        engine::Log::Error("DevButton on \"" + Name() + "\": the settings panel \"" +
                           _devPanelTemplate.path + "\" does not load or has no DevSettingsPanel");
        return nullptr;
    }
    DevSettingsPanel* panel = engine::Instantiate(prototype, GetTransform().Parent(), true);
    // Setup comes after the copy exists because it writes to the copy's own labels. Without a log
    // object it gets nullptr and leaves the log label as authored.
    if (panel) panel->Setup(_logger.Get());
    return panel;
}

}  // namespace kelvane
