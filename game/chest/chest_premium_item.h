#pragma once
// ChestPremiumItem: a simple chest with a closed and an opened look; always available.
#include "engine/content/type_registry.h"
#include "engine/core/ref.h"
#include "game/chest/chest_item.h"

namespace engine {
class RectTransform;
}

namespace kelvane {

class ChestPremiumItem : public ChestItem {
public:
    ENGINE_COMPONENT(ChestPremiumItem)

    /// Declares the ChestItem fields, then _lockedView and _unlockedView.
    void Visit(engine::FieldVisitor& v) override;

    /// Always true.
    bool IsAvailable() const override { return true; }
    /// Opens the chest: hides the closed look's object and shows the opened look's.
    void Unlock() override;

private:
    engine::Ref<engine::RectTransform> _lockedView;
    engine::Ref<engine::RectTransform> _unlockedView;
};

}  // namespace kelvane
