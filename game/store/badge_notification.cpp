/*
 * Compares the saved coins with the prices of locked store items and activates a badge object on a
 * match. Each check collects the items afresh from the page settings, so no list is kept between
 * checks. Enabling hides the badge before subscribing and checking, which lets an outdated badge
 * disappear.
 */
#include "game/store/badge_notification.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "game/foundation/saves.h"
#include "game/store/i_item_settings.h"
#include "game/store/store_page_settings.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(BadgeNotification);

void BadgeNotification::Visit(engine::FieldVisitor& v) {
    v.Field("_badge", _badge);
    v.Field("_storePageSettings", _storePageSettings);
}

void BadgeNotification::OnEnable() {
    if (engine::SceneObject* badge = _badge.Get(); badge && badge->ActiveSelf())
        badge->SetActive(false);
    _softCurrency = &Saves::SoftCurrency();
    _coinsToken = _softCurrency->OnChanged.Subscribe([this](int coins) { UpdateBadge(coins); });
    UpdateBadge(_softCurrency->Value());
}

void BadgeNotification::OnDisable() {
    // The stored pointer is null unless OnEnable has run, which makes an unmatched call harmless.
    if (_softCurrency) _softCurrency->OnChanged.Unsubscribe(_coinsToken);
    _softCurrency = nullptr;
    _coinsToken = 0;
}

// The argument is ignored; the check reads the balance from the saves itself.
void BadgeNotification::UpdateBadge(int) {
    if (!IsStoreObjectCanBuy()) return;
    if (engine::SceneObject* badge = _badge.Get()) badge->SetActive(true);
}

bool BadgeNotification::IsStoreObjectCanBuy() const {
    const int coins = Saves::SoftCurrency().Value();
    const auto items = GetLockedStoreItems();
    return std::any_of(items.begin(), items.end(), [coins](const IItemSettings* i) {
        // The price limit is inclusive: with 100 coins an item at 100 counts and one at 101 does
        // not.
        return i->IsLocked() && i->Price() <= coins;
    });
}

std::vector<const IItemSettings*> BadgeNotification::GetLockedStoreItems() const {
    std::vector<const IItemSettings*> out;
    // Without page settings the list stays empty, and the check then yields false.
    if (const StorePageSettings* settings = _storePageSettings.Get())
        for (const StorePage& page : settings->StorePages())
            for (IItemSettings* item : page.LockedCoinItems()) out.push_back(item);
    return out;
}

}  // namespace kelvane
