#pragma once
// WinScreenSpendKeys: spends the keys that opened the chest room.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class WinScreenSpendKeys : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenSpendKeys)

    /// Clears the profile's list of levels that gave keys and saves the profile, then sets
    /// Saves::ChestKeys to 0; bound to a button's click.
    void OnClick();
};

}  // namespace kelvane
