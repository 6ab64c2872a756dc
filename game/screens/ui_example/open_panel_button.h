#pragma once
// UIExample::OpenPanelButton: opens an example panel when content binds OpenPanel() to a
// button's click.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "game/screens/ui_example/enum_example.h"

namespace kelvane::UIExample {

class OpenPanelButton : public engine::Component {
public:
    ENGINE_COMPONENT_AS("UIExample.OpenPanelButton")

    void Visit(engine::FieldVisitor& v) override;

    /// Opens `_id` on UI::Instance(); callable from authored calls as "OpenPanel".
    void OpenPanel();

private:
    EnumExample _id = EnumExample::A;
};

}  // namespace kelvane::UIExample
