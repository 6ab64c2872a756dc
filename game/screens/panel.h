#pragma once
// Panel: the game's screens as the panel manager sees them. Showing activates the panel's
// object and hiding deactivates it, both at once.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/i_panel.h"

namespace kelvane {

class Panel : public engine::Component, public IPanel {
public:
    ENGINE_COMPONENT(Panel)

    void Visit(engine::FieldVisitor& v) override;

    /// The authored identifier as an int.
    int Id() const override { return static_cast<int>(_id); }
    /// Activates the panel's object and ends at once.
    engine::Routine Show() override;
    /// Deactivates the panel's object and ends at once.
    engine::Routine Hide() override;
    /// The object this component is on.
    engine::SceneObject& PanelObject() override;
    /// The IDestroyable on the same object, or nullptr.
    IDestroyable* AsDestroyable() override;

    /// The authored identifier (default MainPanel).
    EPanelType PanelType() const { return _id; }
    void SetPanelType(EPanelType id) { _id = id; }

private:
    EPanelType _id = EPanelType::MainPanel;
};

}  // namespace kelvane
