#pragma once
// DevAmountButton: a button of the developer settings panel that changes the coins, the
// keys or the level by its authored amount. At a click it hands the amount to the
// DevSettingsPanel on its object or above it.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace kelvane {

/// What a DevAmountButton changes.
enum class EDevAmount { Coins = 0, Keys = 1, Levels = 2 };

class DevAmountButton : public engine::Component {
public:
    ENGINE_COMPONENT(DevAmountButton)

    /// Declares _button, _amount and _change.
    void Visit(engine::FieldVisitor& v) override;
    /// Listens to the button (the one on this object when _button is empty).
    void Awake() override;
    /// Stops listening to the button.
    void OnDestroy() override;

    /// Passes _change to the panel's handler for _amount; nothing without a panel.
    void OnClick();

    /// What the button changes, and by how much.
    EDevAmount Amount() const { return _amount; }
    int Change() const { return _change; }

private:
    engine::Ref<engine::Button> _button;
    EDevAmount _amount = EDevAmount::Coins;
    int _change = 0;
    engine::EventToken _clickToken = 0;
};

}  // namespace kelvane
