/*
 * Switches its own object off outside the developer build, on Awake and again on OnEnable, so
 * enabling it later does not last.
 */
#include "game/foundation/dev_mode_only.h"

#include "engine/core/scene_object.h"
#include "game/foundation/dev_mode.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevModeOnly);

void DevModeOnly::Awake() { SwitchOffOutsideDevMode(); }

void DevModeOnly::OnEnable() { SwitchOffOutsideDevMode(); }

void DevModeOnly::SwitchOffOutsideDevMode() {
    if (!DevMode::On) Owner().SetActive(false);
}

}  // namespace kelvane
