#pragma once
// DemoChestItem: a chest for trying out room layouts; it behaves as a ChestPremiumItem
// (closed and opened looks, always available).
#include "engine/content/type_registry.h"
#include "game/chest/chest_premium_item.h"

namespace kelvane {

class DemoChestItem : public ChestPremiumItem {
public:
    ENGINE_COMPONENT(DemoChestItem)
};

}  // namespace kelvane
