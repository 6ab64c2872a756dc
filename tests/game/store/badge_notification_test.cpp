// The store button's badge: shown once something is affordable, kept until enabled anew.
#include "game/store/badge_notification.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/asset_store.h"
#include "engine/content/content_error.h"
#include "engine/content/template_loader.h"
#include "tests/game/store/store_fixture.h"

using kelvane::Saves;
using store_test::StoreTest;

namespace {

// Builds a button with a badge child from JSON. The three pointers are valid only after
// MakeButton, and the coins set before that call are what the button finds when it is first
// enabled.
class BadgeNotificationTest : public StoreTest {
protected:
    // Build gives a prototype, and the tests work on an instantiated copy. The prototype is
    // destroyed straight away, so just one button is left to react to coin changes.
    void MakeButton() {
        const std::string json = R"({"name": "StoreButton",
            "components": [{"type": "BadgeNotification",
              "fields": {"_badge": "Badge", "_storePageSettings": "assets/test/pages"}}],
            "children": [{"name": "Badge"}]})";
        engine::ContentError err;
        engine::SceneObject* proto = engine::TemplateLoader::Build(json, "store_button.json", err);
        ASSERT_NE(proto, nullptr) << err.Text();
        button = engine::Instantiate(proto);
        engine::SceneObject::DestroyImmediate(proto);
        badge = &button->GetTransform().Find("Badge")->Owner();
        notification = button->GetComponent<kelvane::BadgeNotification>();
    }
    engine::SceneObject* button = nullptr;
    engine::SceneObject* badge = nullptr;
    kelvane::BadgeNotification* notification = nullptr;
};

TEST_F(BadgeNotificationTest, ShowsWhenTheCoinsReachALockedCoinItemAndStaysUntilEnabledAnew) {
    SetCoins(60);  // enough for the gift-only item (50), which coins cannot buy
    MakeButton();
    EXPECT_FALSE(badge->ActiveSelf());
    // One coin short of the cheapest locked coin item, which costs 100.
    SetCoins(99);
    EXPECT_FALSE(badge->ActiveSelf());
    SetCoins(100);
    EXPECT_TRUE(badge->ActiveSelf());
    // Falling below the price does not take the badge away; it stays lit until the button is
    // enabled again.
    SetCoins(10);
    EXPECT_TRUE(badge->ActiveSelf());

    // Enabling judges the badge afresh: with 10 coins nothing is affordable, so it goes off.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_FALSE(badge->ActiveSelf());
    // Disabled, it no longer listens.
    button->SetActive(false);
    SetCoins(1000);
    EXPECT_FALSE(badge->ActiveSelf());
    // Enabling looks at the coins already held, so the 1000 that arrived while it was off light
    // the badge without a further change.
    button->SetActive(true);
    EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(BadgeNotificationTest, ListsOnlyLockedCoinItemsOfEveryPage) {
    MakeButton();
    std::string ids;
    // Joined in list order, so the comparison covers the order as well as the exact set.
    for (const auto* item : notification->GetLockedStoreItems()) ids += item->Id() + " ";
    EXPECT_EQ(ids, "coin_a coin_b coin_c coin_d coin_e ");
    // The video items, however cheap, never light it.
    SetCoins(99);
    EXPECT_FALSE(notification->IsStoreObjectCanBuy());
    // Unlocks through the saved state, which the list follows. With no locked coin item left, not
    // even 100000 coins light the badge.
    for (const char* id : {"coin_a", "coin_b", "coin_c", "coin_d", "coin_e"})
        Saves::StoreItem(*engine::AssetStore::Get<kelvane::IItemSettings>("assets/test/items/" +
                                                                          std::string(id)))
            .SetIsLocked(false);
    SetCoins(100000);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_TRUE(notification->GetLockedStoreItems().empty());
}

}  // namespace
