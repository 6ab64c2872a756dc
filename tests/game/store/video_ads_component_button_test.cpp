// Video tiles: each rewarded video watched to its reward counts, the one that reaches the
// item's count unlocks it without taking coins, and the progress outlives the store.
#include "game/store/video_ads_component_button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/asset_store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/store/store_events.h"
#include "game/store/watch_video_for_stars_button.h"
#include "tests/game/store/store_fixture.h"

using kelvane::IItemSettings;
using kelvane::Saves;
using store_test::StoreTest;

namespace {

// Drives the store's video tiles the way a player does: wait until a video is loaded, press the
// tile's button, play the video out, then compare the count label, the saved data and the store
// events. The helpers ask for the tile by id on each call, so no pointer is kept across a closing
// and reopening of the store. A test starts the service and opens the store first, and waits for a
// video before a press that is meant to show one.
class VideoButtonTest : public StoreTest {
protected:
    std::string Progress(const std::string& id) {
        return Tile(id)
            ->GetTransform()
            .Find("LockedVideo/VideoButton/Count")
            ->Owner()
            .GetComponent<engine::Label>()
            ->Text();
    }
    void PressVideoButton(const std::string& id) {
        Tile(id)
            ->GetTransform()
            .Find("LockedVideo/VideoButton")
            ->Owner()
            .GetComponent<engine::Button>()
            ->Press();
    }
    /// Lets the shown video play to its end and its callbacks reach the main thread.
    void WatchToTheEnd() {
        Seconds(6.0);
        Drain();
    }
};

TEST_F(VideoButtonTest, ThreeVideosUnlockOnTheThirdWithoutTakingCoins) {
    SetCoins(40);
    // Another item is selected beforehand, so finding video_a selected at the end proves that the
    // unlock also selects the item.
    Saves::SelectedStoreItem().SetValue("free_a");
    StartService();
    OpenStore();
    int shows = 0, completes = 0, unlocks = 0;
    kelvane::StoreEvents::OnShowRewarded.Subscribe([&] { ++shows; });
    kelvane::StoreEvents::OnRewardedComplete.Subscribe([&] { ++completes; });
    kelvane::StoreEvents::OnItemUnlocked.Subscribe([&] { ++unlocks; });
    EXPECT_EQ(Progress("video_a"), "0/3");

    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        WaitForVideo();
        PressVideoButton("video_a");
        WatchToTheEnd();
        // The events are counted instead of merely noticed, so a reward delivered twice for one
        // video would put the count ahead of watched.
        EXPECT_EQ(shows, watched);
        EXPECT_EQ(completes, watched);
        EXPECT_EQ(Progress("video_a"), std::to_string(watched) + "/3");
        // After the first and second video the tile stays locked with its video view up; the third
        // makes the label 3/3, drops the lock and raises the single unlock event.
        EXPECT_EQ(Tile("video_a")->IsLocked(), watched < 3);
        EXPECT_EQ(Shows(Tile("video_a"), "LockedVideo"), watched < 3);
        EXPECT_EQ(unlocks, watched == 3 ? 1 : 0);
    }
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "video_a");
    EXPECT_TRUE(Shows(Tile("video_a"), "Select"));
    EXPECT_FALSE(Shows(Tile("video_a"), "Locked"));
}

TEST_F(VideoButtonTest, ProgressLivesInTheSavedCountAcrossOpenings) {
    StartService();
    OpenStore();
    WaitForVideo();
    PressVideoButton("video_b");
    WatchToTheEnd();
    EXPECT_EQ(Progress("video_b"), "1/2");
    CloseStore();
    ReopenStore();
    EXPECT_EQ(Progress("video_b"), "1/2");
    // The label alone could be right while nothing is stored, so the count is also read from the
    // item's saved entry.
    const auto* item = engine::AssetStore::Get<IItemSettings>("assets/test/items/video_b");
    EXPECT_EQ(Saves::StoreItem(*item).GetVideoCount(), 1);
}

TEST_F(VideoButtonTest, AVideoClosedEarlyOrUnavailableCountsNothing) {
    StartService();
    OpenStore();
    engine::LogCapture log;
    PressVideoButton("video_a");  // nothing loaded yet
    EXPECT_TRUE(log.Contains("Rewarded video not available"));
    WaitForVideo();
    PressVideoButton("video_a");
    Seconds(1.0);
    // One second in, the video is still playing and its reward not yet earned. The assert ends the
    // test if no video is up, because closing nothing would prove nothing.
    ASSERT_TRUE(net->Presentation().videoShowing);
    net->PressClose();
    // Time runs on past the video's full length, so a late reward would have its chance to arrive
    // and spoil the 0/3 below.
    WatchToTheEnd();
    EXPECT_EQ(Progress("video_a"), "0/3");
    EXPECT_TRUE(Tile("video_a")->IsLocked());
}

TEST_F(VideoButtonTest, AVideoWatchedWhileTheStoreClosedStillCounts) {
    StartService();
    OpenStore();
    WaitForVideo();
    PressVideoButton("video_b");
    Seconds(1.0);
    // The store closes in the middle of the video, so the reward comes in while no store is open
    // and has to reach the saved count all the same.
    CloseStore();
    WatchToTheEnd();
    ReopenStore();
    EXPECT_EQ(Progress("video_b"), "1/2");
}

TEST_F(VideoButtonTest, CoinsForAVideo) {
    SetCoins(10);
    StartService();
    OpenStore();
    scroll->MoveToIndex(2);
    engine::SceneObject* button = Object("StarsButton");
    ASSERT_TRUE(button->ActiveSelf());
    EXPECT_EQ(Object("StarsButton/Text")->GetComponent<engine::Label>()->Text(), "+25");
    int completes = 0;
    kelvane::StoreEvents::OnRewardedComplete.Subscribe([&] { ++completes; });
    WaitForVideo();
    button->GetComponent<kelvane::WatchVideoForStarsButton>()->OnClicked();
    // The click alone pays nothing. The coins follow the finished video: 10 + 25 = 35, the amount
    // the label promised.
    EXPECT_EQ(Coins(), 10);
    WatchToTheEnd();
    EXPECT_EQ(Coins(), 35);
    EXPECT_EQ(completes, 1);
}

}  // namespace
