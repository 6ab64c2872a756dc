#pragma once
// DevModeOnly: marks a scene object as developer-only.
//
// How developer tools stay out of the shipped game:
// - The tools themselves (game/dev/) are compiled only into the developer build (CMake
//   option KELVANE_DEV, which also makes DevMode::On true). Their content lives apart from
//   the game's: content/scenes/DevGame.json joins the game scene, and the panels' templates
//   sit under content/templates/dev/. Only the developer build reads either, so the
//   shipped game never meets a component type it does not know.
// - This marker is compiled into every build, so any content may carry it. In the shipped
//   build it deactivates its object when the object is created and every time something
//   enables it again, so a developer-only object never shows there. Put it first on its
//   object: components before it would wake once before the object goes inactive.
// - In the developer build it does nothing itself; DevHideButtons shows and hides every
//   marked object together.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class DevModeOnly : public engine::Component {
public:
    ENGINE_COMPONENT(DevModeOnly)

    /// Deactivates the object unless this is the developer build.
    void Awake() override;
    /// Deactivates the object unless this is the developer build.
    void OnEnable() override;

private:
    void SwitchOffOutsideDevMode();
};

}  // namespace kelvane
