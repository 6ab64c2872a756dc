#pragma once
// WinScreenOpenChestRoom: opens the chest room from the win screen's chest-room variant.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class WinScreenOpenChestRoom : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenOpenChestRoom)

    /// Opens the panel EPanelType::Chest; bound to a button's click.
    void OnClick();
};

}  // namespace kelvane
