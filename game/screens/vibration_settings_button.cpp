/*
 * Connects a button and an icon to the saved haptics setting. A click only changes the setting;
 * the icon follows through the change event, so changes made elsewhere show as well. The click
 * listener lasts from Awake to OnDestroy, the setting subscription only from OnEnable to
 * OnDisable.
 */
#include "game/screens/vibration_settings_button.h"

#include "engine/content/field_visitor.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(VibrationSettingsButton);

void VibrationSettingsButton::Visit(engine::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_iconImage", _iconImage);
    v.Field("_iconOn", _iconOn);
    v.Field("_iconOff", _iconOff);
}

void VibrationSettingsButton::Awake() {
    if (engine::Button* b = _button.Get())
        _clickToken = b->OnClick().AddListener([this] { ToggleVibro(); });
    UpdateIcon(Saves::VibrationSetting().Value());
}

void VibrationSettingsButton::OnEnable() {
    PrefsInt& setting = Saves::VibrationSetting();
    _changedToken = setting.OnChanged.Subscribe([this](int value) { UpdateIcon(value); });
    // A change made while the button was hidden shows as soon as it is back.
    UpdateIcon(setting.Value());
}

void VibrationSettingsButton::OnDisable() {
    Saves::VibrationSetting().OnChanged.Unsubscribe(_changedToken);
    _changedToken = 0;
}

void VibrationSettingsButton::OnDestroy() {
    // The listener captures this component, so it must be removed before the component goes. The
    // button may already have been destroyed, hence the check.
    if (engine::Button* b = _button.Get()) b->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void VibrationSettingsButton::ToggleVibro() {
    PrefsInt& setting = Saves::VibrationSetting();
    // Only 0 counts as off here; any other value is switched to 0.
    if (setting.Value() == 0) {
        engine::Haptics::Play(engine::EHapticPattern::MediumImpact);
        setting.SetValue(1);
    } else {
        setting.SetValue(0);
    }
}

void VibrationSettingsButton::UpdateIcon(int value) {
    if (engine::Image* icon = _iconImage.Get()) icon->SetSprite(value > 0 ? _iconOn : _iconOff);
}

}  // namespace kelvane
