#pragma once
// DevButton: the button that opens the developer settings panel.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kelvane {

class DevSettingsPanel;

class DevButton : public engine::Component {
public:
    ENGINE_COMPONENT(DevButton)

    /// Declares _devPanelTemplate and _logger.
    void Visit(engine::FieldVisitor& v) override;

    /// Creates a copy of the settings panel template under this button's parent (keeping
    /// the template's local placement) and hands it the on-screen log object. Returns the
    /// new panel; nullptr (logged) when the template does not load.
    DevSettingsPanel* OnClick();

private:
    engine::TemplateRef<DevSettingsPanel> _devPanelTemplate;
    engine::Ref<engine::SceneObject> _logger;  // the on-screen log; may be absent
};

}  // namespace kelvane
