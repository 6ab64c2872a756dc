#pragma once
// VibrationSettingsButton: shows whether haptics are on and toggles them on click.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace kelvane {

class VibrationSettingsButton : public engine::Component {
public:
    ENGINE_COMPONENT(VibrationSettingsButton)

    void Visit(engine::FieldVisitor& v) override;
    /// Listens to `_button` and shows the icon of the current setting.
    void Awake() override;
    /// Follows changes of Saves::VibrationSetting() while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Off to on plays one medium-impact pattern and sets 1; on to off sets 0 silently.
    void ToggleVibro();

private:
    void UpdateIcon(int value);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _iconImage;
    std::string _iconOn;   // sprite path shown while haptics are on
    std::string _iconOff;  // sprite path shown while they are off
    engine::EventToken _clickToken = 0;
    engine::EventToken _changedToken = 0;
};

}  // namespace kelvane
