#pragma once
// PanelExample: how a further kind of panel is written, keyed by its own enumeration.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "game/screens/i_panel.h"
#include "game/screens/ui_example/enum_example.h"

namespace kelvane::UIExample {

/// Shows by activating its object and hides by deactivating it, both at once.
class PanelExample : public engine::Component, public IPanel {
public:
    ENGINE_COMPONENT_AS("UIExample.PanelExample")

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

    /// The authored identifier (default A).
    EnumExample PanelId() const { return _id; }
    void SetPanelId(EnumExample id) { _id = id; }

private:
    EnumExample _id = EnumExample::A;
};

}  // namespace kelvane::UIExample
