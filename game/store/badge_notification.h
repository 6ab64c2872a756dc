#pragma once
// BadgeNotification: the marker on the store's button that says something in the store is
// affordable. Enabling hides the badge and re-checks; while enabled, every change of the
// coins re-checks and shows the badge when a locked coin item (authored locked) costs no
// more than the coins held. It never hides the badge by itself: once shown it stays until
// the next enabling.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class IItemSettings;
class PrefsInt;
class StorePageSettings;

class BadgeNotification : public engine::Component {
public:
    ENGINE_COMPONENT(BadgeNotification)

    /// Declares _badge and _storePageSettings.
    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the badge when something is affordable; never hides it.
    void UpdateBadge(int coins);
    /// True when some locked coin item is authored locked and costs no more than the coins held.
    bool IsStoreObjectCanBuy() const;
    /// The locked coin items of every page, in page and item order.
    std::vector<const IItemSettings*> GetLockedStoreItems() const;

private:
    engine::Ref<engine::SceneObject> _badge;
    engine::AssetRef<StorePageSettings> _storePageSettings;

    PrefsInt* _softCurrency = nullptr;  // Saves::SoftCurrency() while enabled
    engine::EventToken _coinsToken = 0;
};

}  // namespace kelvane
