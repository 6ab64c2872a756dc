// The shipped store: its catalogue, and the panel reached from the store button with its
// badge, through the panel manager, as the showcase scene holds them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/asset_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"
#include "game/store/store_page_settings.h"
#include "tests/game/store/store_fixture.h"

using kelvane::IItemSettings;
using kelvane::Saves;

namespace {

class ShippedStoreTest : public store_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::SceneFileLoader::Install();
    }
    engine::SceneObject* UIObject(const std::string& path) {
        engine::Transform* t = engine::SceneObject::Find("UI")->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->Owner() : nullptr;
    }
};

TEST_F(ShippedStoreTest, TheCatalogueHasEveryKindOfSkinOnSeveralPages) {
    const auto* pages =
        engine::AssetStore::Get<kelvane::StorePageSettings>("assets/store/store_pages");
    const auto* skins = engine::AssetStore::Get<kelvane::SkinsList>("assets/store/skins_list");
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(skins, nullptr);
    EXPECT_GE(pages->StorePages().size(), 3u);
    EXPECT_GE(skins->Skins().size(), 18u);
    std::set<std::string> onPages;
    int coin = 0, video = 0, giftOnly = 0;
    for (const auto& page : pages->StorePages()) {
        EXPECT_NE(page.Page().Prototype(), nullptr) << page.PageType();
        for (const auto& ref : page.Items()) {
            const IItemSettings* item = ref.Get();
            ASSERT_NE(item, nullptr) << ref.path;
            // The ball can wear every skin the store offers.
            EXPECT_NE(skins->Find(item->Id()), nullptr) << item->Id();
            onPages.insert(item->Id());
            coin += item->IsCoinItem() ? 1 : 0;
            video += item->VideoAdsCount() > 0 ? 1 : 0;
            giftOnly += !item->CanBeSell() && item->VideoAdsCount() <= 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(onPages.size(), skins->Skins().size());
    EXPECT_GE(coin, 6);
    EXPECT_GE(video, 3);
    EXPECT_GE(giftOnly, 3);
    // The first skin is worn from the start.
    ASSERT_NE(skins->FirstUnlocked(), nullptr);
}

TEST_F(ShippedStoreTest, TheStoreButtonOpensTheStoreWhoseDecorationsFollowThePages) {
    Saves::SoftCurrency().SetValue(1000);
    engine::LogCapture log;
    ASSERT_NE(engine::World::LoadScene("StoreShowcase"), nullptr);
    Frames(2);
    kelvane::UI* ui = kelvane::UI::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(UIObject("Main/StoreButton/Badge")->ActiveSelf());

    Tap(ScreenRectOf(*UIObject("Main/StoreButton")->GetComponent<engine::RectTransform>()));
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::Store));
    EXPECT_FALSE(UIObject("Main")->ActiveSelf());
    auto* shipped = UIObject("Store")->GetComponent<kelvane::StoreController>();
    ASSERT_NE(shipped, nullptr);
    const auto* pages = shipped->StorePageSettings();
    std::size_t items = 0;
    for (const auto& page : pages->StorePages()) items += page.Items().size();
    EXPECT_EQ(shipped->StoreItems().size(), items);
    EXPECT_EQ(shipped->Pages().size(), pages->StorePages().size());

    // Each page type shows its own decorations.
    auto* pager = UIObject("Store/ScrollView")->GetComponent<kelvane::StoreScrollSnap>();
    for (int i = 0; i < static_cast<int>(pages->StorePages().size()); ++i) {
        pager->MoveToIndex(i);
        const std::string& type = pages->StorePages()[static_cast<std::size_t>(i)].PageType();
        EXPECT_EQ(UIObject("Store/CoinButton")->ActiveSelf(), type == "Coins") << i;
        EXPECT_EQ(UIObject("Store/CoinsForVideo")->ActiveSelf(), type == "Videos") << i;
        EXPECT_EQ(UIObject("Store/ChestsBanner")->ActiveSelf(), type == "Chests") << i;
    }

    // Closing goes back to the main menu and takes the tiles down.
    Tap(ScreenRectOf(*UIObject("Store/Close")->GetComponent<engine::RectTransform>()));
    Frames(1);
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::MainPanel));
    EXPECT_EQ(UIObject("Store/ScrollView/Content")->GetTransform().ChildCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
