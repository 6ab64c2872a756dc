// The store controller: pages and tiles built from the catalogue at each opening, the
// locked coin items, page decorations, selection, and taking the store down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/core/log.h"
#include "engine/ui/grid_layout_group.h"
#include "game/store/store_page_settings.h"
#include "tests/game/store/store_fixture.h"

using kelvane::IItemSettings;
using kelvane::Saves;
using store_test::StoreTest;

namespace {

// Keeps the list's order, so the comparisons below check the order of the items as well as which
// ones are there.
std::vector<std::string> Ids(const std::vector<const IItemSettings*>& items) {
    std::vector<std::string> out;
    for (const IItemSettings* i : items) out.push_back(i->Id());
    return out;
}

// The id must name an item of the fixture content, as the result is dereferenced unchecked.
const IItemSettings& Item(const std::string& id) {
    return *engine::AssetStore::Get<IItemSettings>("assets/test/items/" + id);
}

using StoreControllerTest = StoreTest;

TEST_F(StoreControllerTest, OpeningBuildsOnePageCopyPerPageWithOneTilePerItem) {
    OpenStore();
    ASSERT_EQ(controller->Pages().size(), 4u);
    // The tiles are listed page after page, each page in its authored order: 6 + 2 + 2 + 1 = 11
    // tiles. coin_d is the first tile of page 1, which the parent check below relies on.
    std::vector<std::string> order;
    for (const auto& ref : controller->StoreItems()) order.push_back(ref->Settings()->Id());
    EXPECT_EQ(order,
              (std::vector<std::string>{"coin_a", "coin_b", "free_a", "gift_a", "video_a", "coin_c",
                                        "coin_d", "coin_e", "video_b", "gift_b", "free_b"}));
    // Tiles sit in their own page's copy, and the strip has one grid column per page.
    EXPECT_EQ(&Tile("coin_d")->GetTransform().Parent()->Owner(), &controller->Pages()[1]->Owner());
    auto* content = Object("ScrollView/Content");
    EXPECT_EQ(content->GetComponent<engine::GridLayoutGroup>()->ConstraintCount(), 4);
    // The content is as wide as its pages side by side: 4 x 1080 = 4320 units, the page width
    // being that of the fixture's canvas.
    EXPECT_FLOAT_EQ(content->GetComponent<engine::RectTransform>()->Size().x, 4 * 1080.0f);
    EXPECT_EQ(scroll->LayoutElementCount(), 4);
    EXPECT_EQ(scroll->CurrentIndex(), 0);
}

TEST_F(StoreControllerTest, LockedCoinItemsLeaveOutVideoGiftOnlyAndUnlockedItems) {
    OpenStore();
    // Of the 11 items, free_a and free_b are unlocked, gift_a and gift_b cannot be bought with
    // coins, and video_a and video_b are earned with videos. That leaves the five coin items,
    // still in page order.
    EXPECT_EQ(Ids(controller->GetLockedStoreItems()),
              (std::vector<std::string>{"coin_a", "coin_b", "coin_c", "coin_d", "coin_e"}));
    EXPECT_EQ(Ids(controller->GetCurrentPageLockedItems()),
              (std::vector<std::string>{"coin_a", "coin_b", "coin_c"}));
    // video_b is authored unlocked but starts locked: still never a coin item.
    EXPECT_TRUE(Tile("video_b")->IsLocked());

    // The change goes to the saved state only, without telling the tile or reopening the store.
    // The next query must already leave coin_b out, so the list cannot be one remembered from the
    // opening.
    Saves::StoreItem(Item("coin_b")).SetIsLocked(false);
    EXPECT_EQ(Ids(controller->GetCurrentPageLockedItems()),
              (std::vector<std::string>{"coin_a", "coin_c"}));
    // Page 2 holds only video_b and gift_b, so it has no coin item to offer, yet its plain item
    // list still has both.
    scroll->MoveToIndex(2);
    EXPECT_TRUE(controller->GetCurrentPageLockedItems().empty());
    ASSERT_EQ(controller->GetCurrentPageItems().size(), 2u);
    EXPECT_EQ(controller->GetCurrentPageItems()[0]->Settings()->Id(), "video_b");
}

// The limit is inclusive. The cheapest locked coin item is coin_a at 100, so 99 coins are too few
// and exactly 100 are enough.
TEST_F(StoreControllerTest, CanBuyNeedsALockedCoinItemWithinTheCoins) {
    OpenStore();
    SetCoins(99);
    EXPECT_FALSE(controller->IsStoreObjectCanBuy());
    SetCoins(100);
    EXPECT_TRUE(controller->IsStoreObjectCanBuy());
    // The cheaper items (gift_a 50, video_a) are no coin items.
    Saves::StoreItem(Item("coin_a")).SetIsLocked(false);
    // With coin_a gone, the cheapest coin item left costs 150 (coin_d), more than the 100 coins
    // held.
    EXPECT_FALSE(controller->IsStoreObjectCanBuy());
}

// One page index and the banners expected for it. The string has one digit per banner, in the
// order given below, "1" for active: "010" means only VideosBanner is shown.
struct DecorationCase {
    int index;
    const char* shown;  // CoinsBanner, VideosBanner, MissingBanner
};

class StoreDecorationsTest : public StoreTest,
                             public ::testing::WithParamInterface<DecorationCase> {};

// Calls UpdatePageIndex directly, without moving the strip, so that indexes outside the catalogue
// can be tried as well.
TEST_P(StoreDecorationsTest, ShowTheGroupsOfTheClampedPagesType) {
    OpenStore();
    controller->UpdatePageIndex(GetParam().index);
    std::string shown;
    for (const char* name : {"CoinsBanner", "VideosBanner", "MissingBanner"})
        shown += Object(name)->ActiveSelf() ? "1" : "0";
    EXPECT_EQ(shown, GetParam().shown);
}

// With four pages, 9 is clamped to 3 and -4 to 0, so they expect the same digits as those pages.
// The "Plain" page matches no banner and leaves all three hidden.
INSTANTIATE_TEST_SUITE_P(Pages, StoreDecorationsTest,
                         ::testing::Values(DecorationCase{0, "100"}, DecorationCase{1, "100"},
                                           DecorationCase{2, "010"}, DecorationCase{3, "000"},
                                           DecorationCase{9, "000"}, DecorationCase{-4, "100"}));

// Here the page change comes from the strip, which has to pass its new index on to the controller.
// No frame runs after the snap starts, so the swap must happen at once and not when the animation
// ends.
TEST_F(StoreControllerTest, SwipingToAnotherPageTypeSwapsTheDecorations) {
    OpenStore();
    EXPECT_TRUE(Object("CoinButton")->ActiveSelf());
    EXPECT_FALSE(Object("StarsButton")->ActiveSelf());
    scroll->SnapToIndex(2);
    EXPECT_FALSE(Object("CoinButton")->ActiveSelf());
    EXPECT_TRUE(Object("StarsButton")->ActiveSelf());
    EXPECT_TRUE(Object("VideosBanner")->ActiveSelf());
}

TEST_F(StoreControllerTest, SelectingAnUnlockedTileMovesTheSelection) {
    Saves::SelectedStoreItem().SetValue("free_a");
    OpenStore();
    EXPECT_TRUE(Shows(Tile("free_a"), "Select"));
    EXPECT_FALSE(Shows(Tile("free_b"), "Select"));

    // Clicking must do three things together: save the new id, mark the new tile and clear the
    // mark of the old one.
    Tile("free_b")->OnClickedInvoke();
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "free_b");
    EXPECT_TRUE(Shows(Tile("free_b"), "Select"));
    EXPECT_FALSE(Shows(Tile("free_a"), "Select"));
}

TEST_F(StoreControllerTest, SelectingALockedTileIsIgnoredAndAnUnknownIdIsLogged) {
    Saves::SelectedStoreItem().SetValue("free_a");
    OpenStore();
    // The capture starts after the store has opened, so it counts only what the clicks and the
    // direct call below log.
    engine::LogCapture log;
    // One tile locked by price and one locked by videos: both clicks are dropped without an error,
    // because clicking a locked tile is ordinary use.
    Tile("coin_a")->OnClickedInvoke();
    Tile("video_a")->OnClickedInvoke();
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "free_a");
    EXPECT_TRUE(Shows(Tile("free_a"), "Select"));
    EXPECT_FALSE(Shows(Tile("coin_a"), "Select"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);

    // An id that matches no tile is an error instead. It is logged once and the saved selection
    // stays as it was.
    controller->SelectItem("no_such_item");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Selected hole is empty"), 1);
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "free_a");
}

// Goes the whole way from a pointer at the tile's centre through the event system to the saved
// selection, where the tests above raise the click on the tile directly.
TEST_F(StoreControllerTest, ATouchOnATileSelectsItsSkin) {
    OpenStore();
    Tap(ScreenRectOf(*Tile("free_a")));
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "free_a");
}

TEST_F(StoreControllerTest, ClosingDestroysThePagesAndReopeningRebuildsFromTheSavedState) {
    OpenStore();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    // CloseStore runs the frame in which the pages are removed, so the check can follow it
    // directly.
    engine::Ref<kelvane::IStoreItem> old(Tile("coin_a"));
    CloseStore();
    EXPECT_FALSE(old);
    EXPECT_EQ(Object("ScrollView/Content")->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(Object("CoinButton")->ActiveSelf());
    EXPECT_FALSE(Object("CoinsBanner")->ActiveSelf());

    // Unlocked while the store was closed (a chest prize): the new tile shows it unlocked.
    Saves::StoreItem(Item("coin_a")).SetIsLocked(false);
    ReopenStore();
    ASSERT_NE(Tile("coin_a"), nullptr);
    EXPECT_NE(Tile("coin_a"), old.Raw());
    EXPECT_FALSE(Shows(Tile("coin_a"), "Locked"));
    EXPECT_TRUE(Shows(Tile("coin_b"), "Locked"));
    // The same 11 tiles and 4 strip elements as after the first opening: pages left over from that
    // opening would make the counts larger.
    EXPECT_EQ(controller->StoreItems().size(), 11u);
    EXPECT_EQ(scroll->LayoutElementCount(), 4);
    // Old tiles no longer answer: selection only reaches the new ones.
    Tile("coin_a")->OnClickedInvoke();
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "coin_a");
}

// Settling on page 3 before closing makes sure the content really rests away from the start, so
// the reopened store has to reset both the index and the position.
TEST_F(StoreControllerTest, ReopeningStartsAtTheStartingPage) {
    OpenStore();
    scroll->SnapToIndex(3);
    Settle();
    CloseStore();
    ReopenStore();
    EXPECT_EQ(scroll->CurrentIndex(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
}

}  // namespace
