#pragma once
// ClosePanelButton: a button that goes back in the panel manager's history.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Button;
}

namespace kelvane {

/// At creation listens to the clicks of `_button` (or, when empty, of the Button on the same
/// object); each click calls Back() on UI::Instance().
class ClosePanelButton : public engine::Component {
public:
    ENGINE_COMPONENT(ClosePanelButton)

    void Visit(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
