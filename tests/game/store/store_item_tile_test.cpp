// The store's tiles: their look from the item and its saved state, and what an unlock
// pays, saves, shows and selects, for the skin tile and the plain tile.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/asset_store.h"
#include "engine/content/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/store/store_demo/store_item_component.h"
#include "game/store/store_events.h"
#include "game/store/store_skin_item_component.h"
#include "tests/game/store/store_fixture.h"

using kelvane::IItemSettings;
using kelvane::IStoreItem;
using kelvane::Saves;
using store_test::StoreTest;

namespace {

using StoreItemTileTest = StoreTest;

TEST_F(StoreItemTileTest, InitShowsThePictureTheSelectionAndTheRightLock) {
    Saves::SelectedStoreItem().SetValue("free_a");
    OpenStore();
    EXPECT_EQ(Tile("coin_a")
                  ->GetTransform()
                  .Find("Picture")
                  ->Owner()
                  .GetComponent<engine::Image>()
                  ->Sprite(),
              "sprites/test/coin_a.png");
    // The views expected for one item. At most one of the three is shown, and free_b, unlocked but
    // not selected, shows none.
    struct Look {
        const char* id;
        bool select, locked, lockedVideo;
    };
    // gift_a carries the ordinary lock although coins cannot buy it; the video lock is kept for
    // items earned with videos. video_b has it too, because its authored unlocked flag does not
    // decide its first saved state.
    for (const Look& l :
         {Look{"free_a", true, false, false}, Look{"coin_a", false, true, false},
          Look{"gift_a", false, true, false}, Look{"video_a", false, false, true},
          Look{"video_b", false, false, true}, Look{"free_b", false, false, false}}) {
        SCOPED_TRACE(l.id);
        EXPECT_EQ(Shows(Tile(l.id), "Select"), l.select);
        EXPECT_EQ(Shows(Tile(l.id), "Locked"), l.locked);
        EXPECT_EQ(Shows(Tile(l.id), "LockedVideo"), l.lockedVideo);
        EXPECT_FALSE(Shows(Tile(l.id), "Highlight"));
        EXPECT_FALSE(Shows(Tile(l.id), "UnlockFx"));
    }
}

TEST_F(StoreItemTileTest, HighLightShowsForTheSecondsOnly) {
    OpenStore();
    IStoreItem* tile = Tile("coin_b");
    tile->HighLight(0.25f);
    EXPECT_TRUE(Shows(tile, "Highlight"));
    Seconds(0.2);
    EXPECT_TRUE(Shows(tile, "Highlight"));
    Seconds(0.1);
    EXPECT_FALSE(Shows(tile, "Highlight"));
}

TEST_F(StoreItemTileTest, ACoinUnlockPaysSavesSelectsAndRunsTheStoresSelection) {
    SetCoins(500);
    kelvane::Saves::VibrationSetting().SetValue(1);
    Saves::SelectedStoreItem().SetValue("free_a");
    OpenStore();
    IStoreItem* tile = Tile("coin_b");
    std::vector<std::string> clicks;
    tile->OnItemClicked().Subscribe([&](const std::string& id) { clicks.push_back(id); });
    int unlocked = 0;
    kelvane::StoreEvents::OnItemUnlocked.Subscribe([&] { ++unlocked; });
    // A highlight of a whole second is still running when Unlock is called. No frame passes before
    // the checks, so only the unlock itself can have hidden it.
    tile->HighLight(1.0f);

    tile->Unlock();
    // coin_b costs 200, so 500 - 200 = 300 coins remain.
    EXPECT_EQ(Coins(), 300);
    EXPECT_FALSE(tile->IsLocked());
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "coin_b");
    // The unlock raises the tile's click once with its own id. The controller listens to that
    // click too, which is how the old tile loses its mark.
    EXPECT_EQ(clicks, std::vector<std::string>{"coin_b"});
    EXPECT_FALSE(Shows(Tile("free_a"), "Select"));  // the store deselected the old one
    EXPECT_TRUE(Shows(tile, "Select"));
    EXPECT_TRUE(Shows(tile, "UnlockFx"));
    EXPECT_FALSE(Shows(tile, "Locked"));
    EXPECT_FALSE(Shows(tile, "Highlight"));
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::HeavyImpact), 1);

    // Written through: a restart keeps the unlock and the coins.
    CloseStore();
    // Stands in for a restart: the store file is closed, the Saves objects are reset, and the same
    // folder is opened again, so the values checked below have to come from what was written.
    engine::PrefsStore::Close();
    kelvane::Saves::Reset();
    ASSERT_TRUE(engine::PrefsStore::Open(engine::DataFolder::Path()));
    EXPECT_FALSE(
        Saves::StoreItem(*engine::AssetStore::Get<IItemSettings>("assets/test/items/coin_b"))
            .IsLocked());
    EXPECT_EQ(Coins(), 300);
}

// The 500 coins cover coin_a's price of 100, so the vibration setting is what keeps the recorder
// empty. The check counts every pattern, not only the heavy impact.
TEST_F(StoreItemTileTest, NoHapticWhileVibrationIsOff) {
    SetCoins(500);
    kelvane::Saves::VibrationSetting().SetValue(0);
    OpenStore();
    Tile("coin_a")->Unlock();
    EXPECT_EQ(haptics->Played().size(), 0u);
}

TEST_F(StoreItemTileTest, AnItemEarnedWithVideosTakesNoCoins) {
    SetCoins(120);  // below the video item's price of 300
    OpenStore();
    IStoreItem* tile = Tile("video_a");
    // A price of 300 against 120 coins would leave a negative balance if the unlock charged it.
    // The balance stays untouched while the lock opens and the item is selected, as with a coin
    // item.
    tile->Unlock();
    EXPECT_EQ(Coins(), 120);
    EXPECT_FALSE(tile->IsLocked());
    EXPECT_FALSE(Shows(tile, "LockedVideo"));
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "video_a");
}

// This tile stands alone, with no store and no controller around it, so whatever happens here is
// the tile's own doing.
TEST_F(StoreItemTileTest, ThePlainTileUnlocksWithoutSelectingClickingOrHaptics) {
    SetCoins(500);
    kelvane::Saves::VibrationSetting().SetValue(1);
    Saves::SelectedStoreItem().SetValue("free_a");
    engine::SceneObject* copy = engine::InstantiateFromPath("templates/test/demo_tile");
    ASSERT_NE(copy, nullptr);
    auto* tile = copy->GetComponent<kelvane::StoreDemo::StoreItemComponent>();
    ASSERT_NE(tile, nullptr);
    EXPECT_STREQ(tile->TypeName(), "StoreDemo.StoreItemComponent");
    // The settings must be in place before Init, which sets the tile's look from them; in a store
    // the controller does this work.
    tile->SetSettings({"assets/test/items/coin_c"});
    tile->Init();
    EXPECT_TRUE(Shows(tile, "Locked"));
    int clicks = 0;
    tile->OnItemClicked().Subscribe([&](const std::string&) { ++clicks; });

    tile->Unlock();
    // coin_c costs 500, so the balance may go down to exactly zero.
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(tile->IsLocked());
    EXPECT_TRUE(Shows(tile, "UnlockFx"));
    EXPECT_FALSE(Shows(tile, "Locked"));
    EXPECT_FALSE(Shows(tile, "Select"));
    EXPECT_EQ(clicks, 0);
    // Unlike the skin tile, this one leaves the saved selection alone and raises no click, so the
    // count is still 0 when the button is pressed below.
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "free_a");
    EXPECT_EQ(haptics->Played().size(), 0u);

    // Its own button raises the click through the authored call.
    copy->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
