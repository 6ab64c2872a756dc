/*
 * Checks the store's content and the code that reads it. The first tests walk the shipped skins
 * and pages and hold them to rules an author could break by accident, such as a repeated id. The
 * later ones load small test assets with known values and check the lookups, the list of locked
 * coin items and the view elements shown for a page. Authored values come from the assets, while
 * the lock state that counts is the saved one, so the two can differ for the same item.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/content/instantiate.h"
#include "engine/content/type_registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "game/foundation/saves.h"
#include "game/store/icon_maker_config_so.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"
#include "game/store/store_events.h"
#include "game/store/store_page_settings.h"
#include "game/store/store_page_view_elements.h"
#include "tests/game/gameplay/pieces_fixture.h"

using engine::AssetStore;
using kelvane::IItemSettings;
using kelvane::Saves;
using kelvane::SkinItemSettings;
using kelvane::SkinsList;
using kelvane::StorePageSettings;
using pieces_test::PiecesTest;

namespace {

/// Holds view elements as the store controller does.
class PageViews : public engine::Component {
public:
    ENGINE_COMPONENT_AS("PiecesTest.PageViews")
    void Visit(engine::FieldVisitor& v) override { v.Field("_views", views); }
    std::vector<kelvane::StorePageViewElements> views;
};
// Registering the type lets a content template name it and fill `_views`. The name here has to
// match the one inside the class.
ENGINE_REGISTER_COMPONENT_AS(PageViews, "PiecesTest.PageViews");

using CatalogueTest = PiecesTest;

TEST_F(CatalogueTest, ShippedSkinsAreDistinctAndLoadWithTheirLooks) {
    const SkinsList* list = AssetStore::Get<SkinsList>("assets/store/skins_list");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->Skins().size(), 6u);
    // Sets drop duplicates, so each ends up as large as the skin list only if no two skins share
    // that value.
    std::set<std::string> ids, colours, looks;
    for (const auto& ref : list->Skins()) {
        const SkinItemSettings* skin = ref.Get();
        ASSERT_NE(skin, nullptr) << ref.path;
        ids.insert(skin->Id());
        const engine::Color c = skin->Color();
        // Alpha is left out: two skins that differ in nothing else count as the same colour.
        // to_string keeps six decimals, so smaller differences vanish too.
        colours.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        ASSERT_NE(skin->Template().Prototype(), nullptr) << skin->Id();
        // Compared by path, so two template files with identical content would still pass as
        // distinct looks.
        looks.insert(skin->Template().path);
        EXPECT_GE(skin->Template().Prototype()->GetTransform().ChildCount(), 2) << skin->Id();
        EXPECT_NE(skin->Sprite(), nullptr) << skin->Id();
    }
    EXPECT_EQ(ids.size(), list->Skins().size());
    EXPECT_EQ(colours.size(), list->Skins().size());
    EXPECT_EQ(looks.size(), list->Skins().size());
    ASSERT_NE(list->FirstUnlocked(), nullptr);
    // Looking up the skin's own id must lead back to the same object; with a repeated id it could
    // lead to another skin.
    EXPECT_EQ(list->Find(list->FirstUnlocked()->Id()), list->FirstUnlocked());
    EXPECT_EQ(list->Find("no_such_skin"), nullptr);
}

TEST_F(CatalogueTest, ShippedPagesHoldOnlyCatalogueItemsWithUniqueIds) {
    const StorePageSettings* pages = AssetStore::Get<StorePageSettings>("assets/store/store_pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_FALSE(pages->StorePages().empty());
    // Shared by all pages, so an item listed on two pages fails as well: three entries with one
    // repeated give 2 ids against 3 items.
    std::set<std::string> ids;
    std::size_t items = 0;
    for (const auto& page : pages->StorePages()) {
        EXPECT_FALSE(page.PageType().empty());
        EXPECT_NE(page.Page().Prototype(), nullptr);
        for (const auto& ref : page.Items()) {
            const IItemSettings* item = ref.Get();
            ASSERT_NE(item, nullptr) << ref.path;
            ids.insert(item->Id());
            ++items;
        }
    }
    EXPECT_EQ(ids.size(), items);
}

TEST_F(CatalogueTest, ItemsReadTheirAuthoredValuesUnchanged) {
    // Stays in scope for the whole test, as the test assets are looked up while it lives.
    pieces_test::MixedContent content;
    const IItemSettings* video = AssetStore::Get<IItemSettings>("assets/test/store/video_item");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Id(), "test_video");
    ASSERT_NE(video->Sprite(), nullptr);
    EXPECT_EQ(video->Sprite()->Path(), "sprites/test/video.png");
    EXPECT_EQ(video->Price(), 100);
    EXPECT_FALSE(video->IsLocked());
    EXPECT_EQ(video->VideoAdsCount(), 2);
    EXPECT_TRUE(video->CanBeSell());
    // An item may have no sprite, in which case callers get nullptr.
    EXPECT_EQ(AssetStore::Get<IItemSettings>("assets/test/store/gift_only_item")->Sprite(), nullptr);

    // A skin is an item too, and a plain item is no skin.
    EXPECT_NE(AssetStore::Get<IItemSettings>("assets/store/skins/stripes"), nullptr);
    // The asset exists, but asking for it as another type gives nullptr.
    EXPECT_EQ(AssetStore::Get<SkinItemSettings>("assets/test/store/coin_item"), nullptr);

    const auto* icons = AssetStore::Get<kelvane::IconMakerConfigSO>("assets/test/store/icon_maker");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->IosContent(), "tools/icons/ios.json");
    EXPECT_EQ(icons->AndroidContent(), "tools/icons/android.xml");
    EXPECT_EQ(icons->BashScript(), "tools/icons/make_icons.sh");
    EXPECT_EQ(icons->ReferenceIcon.Path(), "sprites/icon.png");
}

TEST_F(CatalogueTest, LockedCoinItemsLeaveOutVideoAndGiftOnlyItems) {
    pieces_test::MixedContent content;
    const auto* pages = AssetStore::Get<StorePageSettings>("assets/test/store/pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->StorePages().size(), 3u);

    // Turns items into ids in list order, so the comparisons below check order as well as content.
    auto ids = [](const std::vector<IItemSettings*>& items) {
        std::vector<std::string> out;
        for (auto* i : items) out.push_back(i->Id());
        return out;
    };
    // The skin is listed next to the plain item: what counts is being locked and sold for coins,
    // not the item's type.
    EXPECT_EQ(ids(pages->StorePages()[0].LockedCoinItems()),
              (std::vector<std::string>{"test_coin", "skin_stripes"}));
    EXPECT_TRUE(pages->StorePages()[1].LockedCoinItems().empty());
    EXPECT_TRUE(pages->StorePages()[2].LockedCoinItems().empty());

    // The video item, authored unlocked, was saved as locked on first sight.
    const IItemSettings* video = AssetStore::Get<IItemSettings>("assets/test/store/video_item");
    // The authored flag and the saved one disagree here, and it is the saved one that decides what
    // is locked.
    EXPECT_TRUE(Saves::StoreItem(*video).IsLocked());
    // Unlocking a coin item takes it out of the list.
    Saves::StoreItem(*AssetStore::Get<IItemSettings>("assets/test/store/coin_item")).SetIsLocked(false);
    // Asked again on the same page object, the list follows the change, so it isn't fixed at the
    // first call.
    EXPECT_EQ(ids(pages->StorePages()[0].LockedCoinItems()), (std::vector<std::string>{"skin_stripes"}));
}

TEST_F(CatalogueTest, PagesWithTheSameTypeShowTheSameViewElements) {
    pieces_test::MixedContent content;
    auto* store = Place("templates/test/page_views");
    ASSERT_NE(store, nullptr);
    auto* views = store->GetComponent<PageViews>();
    const auto* pages = AssetStore::Get<StorePageSettings>("assets/test/store/pages");
    // Shows the elements for a page's type, then writes one digit per child in child order: "110"
    // means the first two are active and the third is not.
    auto shown = [&](std::size_t page) {
        for (const auto& v : views->views) v.ShowFor(pages->StorePages()[page].PageType());
        std::string out;
        for (engine::Transform* t : store->GetTransform().Children())
            out += t->Owner().ActiveSelf() ? "1" : "0";
        return out;
    };
    // Pages 0 and 2 share a type and so give the same digits. Visiting page 1 in between shows
    // that elements are switched back on, not merely left on.
    EXPECT_EQ(shown(0), "110");
    EXPECT_EQ(shown(1), "001");
    EXPECT_EQ(shown(2), "110");
}

TEST_F(CatalogueTest, StoreEventsStartCleanAfterAReset) {
    int heard = 0;
    kelvane::StoreEvents::OnItemUnlocked.Subscribe([&] { ++heard; });
    kelvane::StoreEvents::OnItemUnlocked.Raise();
    // Drops the subscriber, so the next raise goes unheard and the count stays at 1. It also
    // removes the lambda before `heard`, which it refers to, goes out of scope.
    engine::Statics::ResetAll();
    kelvane::StoreEvents::OnItemUnlocked.Raise();
    // Nobody has subscribed to this event; raising it must simply do nothing.
    kelvane::StoreEvents::OnChangePageIndex.Raise();
    EXPECT_EQ(heard, 1);
}

}  // namespace
