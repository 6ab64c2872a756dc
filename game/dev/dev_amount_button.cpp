/*
 * Turns a click into a signed change of coins, keys or level. Awake hooks the button and keeps the
 * token, OnClick finds the panel above this object anew at each click and picks its handler by
 * _amount, and OnDestroy unhooks with the same token.
 */
#include "game/dev/dev_amount_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/dev/dev_settings_panel.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevAmountButton);

void DevAmountButton::Visit(engine::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_amount", _amount);
    v.Field("_change", _change);
}

void DevAmountButton::Awake() {
    // An authored button wins; the lookup on this object only fills an empty field.
    if (!_button) _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get())
        _clickToken = button->OnClick().AddListener([this] { OnClick(); });
    else
        engine::Log::Error("DevAmountButton on \"" + Name() + "\": no button to listen to");
}

void DevAmountButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void DevAmountButton::OnClick() {
    DevSettingsPanel* panel = Owner().GetComponentInParent<DevSettingsPanel>();
    if (!panel) {
        engine::Log::Error("DevAmountButton on \"" + Name() + "\": no DevSettingsPanel above it");
        return;
    }
    // Coins go to the handler named for stars, which changes the coin balance. A value outside the
    // three cases does nothing.
    switch (_amount) {
        case EDevAmount::Coins:
            panel->StarsButtonClick(_change);
            break;
        case EDevAmount::Keys:
            panel->KeysButtonClick(_change);
            break;
        case EDevAmount::Levels:
            panel->LevelsButtonClick(_change);
            break;
    }
}

}  // namespace kelvane
