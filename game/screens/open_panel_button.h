#pragma once
// OpenPanelButton: a button that opens one panel through the panel manager.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/screens/e_panel_type.h"

namespace engine {
class Button;
}

namespace kelvane {

/// At creation takes `_button` (or, when empty, the Button on the same object) and listens
/// to its clicks. Each click raises OnShowPanel, then opens `_panel` on UI::Instance().
class OpenPanelButton : public engine::Component {
public:
    ENGINE_COMPONENT(OpenPanelButton)

    void Visit(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Raised on each click, before the panel opens.
    engine::Event<> OnShowPanel;

    /// The panel a click opens.
    EPanelType PanelType() const { return _panel; }

private:
    void Clicked();

    EPanelType _panel = EPanelType::MainPanel;
    engine::Ref<engine::Button> _button;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
