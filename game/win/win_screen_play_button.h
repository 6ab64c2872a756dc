#pragma once
// WinScreenPlayButton: goes on from a gift screen without its reward: the level the
// profile names is loaded and the gameplay panel opens.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class WinScreenPlayButton : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenPlayButton)

    /// Loads the level and opens the gameplay panel; bound to a button's click.
    void OnClick();
};

}  // namespace kelvane
