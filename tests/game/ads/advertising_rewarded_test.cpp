// Rewarded videos through the advertising service and the simulated network: when the
// caller's reward callback runs, how often, and on which thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/ads/advertising_fixture.h"

using engine::AdCallback;
using engine::AdRequestKind;
using kelvane::Advertising;

namespace {

enum class Play {
    Watched,              // reward reported, then close
    RewardAfterClose,     // close reported, then reward
    ClosedEarly,          // the player closes the video before its end
    ShowFailed,           // the network fails the show
    NotAvailable,         // asked before any video has loaded
    SecondWhileShowing,   // a second request while the first video plays
    SecondBeforeOpen,     // two requests in one frame, before the first video opens
    SecondAfterFirstEnds  // one video after the other
};

struct RewardedCase {
    const char* name;
    Play play;
    int firstRuns;
    int secondRuns;        // runs of the second request's callback (0 when there is none)
    int notAvailableLogs;  // -1: either, as the network's thread decides
};

class AdvertisingRewardedTest : public ads_testing::AdvertisingTest,
                                public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdvertisingRewardedTest, RewardCallbackRunsOnlyForARewardBeforeTheClose) {
    const RewardedCase& c = GetParam();
    if (c.play == Play::RewardAfterClose)
        ChangeSettings([](auto& s) { s.rewardAfterClose = true; });
    if (c.play == Play::ShowFailed) ChangeSettings([](auto& s) { s.failToShow = true; });
    Advertising* ads = StartService();
    if (c.play != Play::NotAvailable) WaitForVideo();

    engine::LogCapture log;
    ads_testing::RewardProbe first, second;
    ads->ShowRewardedVideo(first.Callback());
    switch (c.play) {
        case Play::ClosedEarly:
            Seconds(2.0);
            ASSERT_TRUE(net->Presentation().videoShowing);
            net->PressClose();
            break;
        case Play::SecondWhileShowing:
            Seconds(1.0);
            ASSERT_TRUE(net->Presentation().videoShowing);
            ads->ShowRewardedVideo(second.Callback());
            break;
        case Play::SecondBeforeOpen:
            ads->ShowRewardedVideo(second.Callback());
            break;
        case Play::SecondAfterFirstEnds:
            Seconds(6.0);
            Drain();
            WaitForVideo();
            ads->ShowRewardedVideo(second.Callback());
            break;
        default:
            break;
    }
    Seconds(6.0);
    Drain();

    EXPECT_EQ(first.runs, c.firstRuns);
    EXPECT_EQ(second.runs, c.secondRuns);
    EXPECT_TRUE(first.AllOn(mainThread));
    EXPECT_TRUE(second.AllOn(mainThread));
    if (c.notAvailableLogs >= 0) {
        EXPECT_EQ(log.Count("Rewarded video not available"), c.notAvailableLogs);
    }
    if (c.play == Play::NotAvailable) {
        EXPECT_EQ(CountRequests(AdRequestKind::ShowRewardedVideo), 0);
    }

    // Whatever was dropped stays dropped, and what ran does not run again: a further
    // reward and close from the network grant nothing.
    net->EmitCallback(AdCallback::RewardedOpened);
    net->EmitCallback(AdCallback::RewardedRewarded);
    net->EmitCallback(AdCallback::RewardedClosed);
    Frames(1);
    Drain();
    EXPECT_EQ(first.runs, c.firstRuns);
    EXPECT_EQ(second.runs, c.secondRuns);
}

INSTANTIATE_TEST_SUITE_P(
    CallbackOrders, AdvertisingRewardedTest,
    ::testing::Values(RewardedCase{"RewardThenClose", Play::Watched, 1, 0, 0},
                      RewardedCase{"CloseThenReward", Play::RewardAfterClose, 0, 0, 0},
                      RewardedCase{"ClosedEarly", Play::ClosedEarly, 0, 0, 0},
                      RewardedCase{"ShowFailed", Play::ShowFailed, 0, 0, 0},
                      RewardedCase{"NotAvailable", Play::NotAvailable, 0, 0, 1},
                      // The network has no video to offer while one plays.
                      RewardedCase{"SecondWhileShowing", Play::SecondWhileShowing, 0, 0, 1},
                      // The second replaces the first; the network either has no video left
                      // for it or fails its show, depending on whether its thread has taken
                      // the first show yet.
                      RewardedCase{"SecondBeforeOpen", Play::SecondBeforeOpen, 0, 0, -1},
                      RewardedCase{"SecondAfterFirstEnds", Play::SecondAfterFirstEnds, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class AdvertisingRewardedFlowTest : public ads_testing::AdvertisingTest {};

TEST_F(AdvertisingRewardedFlowTest, CallbackRunsInTheFrameTheCloseIsHandled) {
    Advertising* ads = StartService();
    WaitForVideo();
    ads_testing::RewardProbe probe;
    ads->ShowRewardedVideo(probe.Callback());
    Seconds(5.0);
    // The video has ended; its callbacks wait in the queue, one handled per frame.
    for (int i = 0; i < 20 && net->Presentation().videoShowing; ++i) Frames(1);
    ASSERT_FALSE(net->Presentation().videoShowing);
    while (Advertising::PendingCallbacks() > 1) {
        EXPECT_EQ(probe.runs, 0);
        Frames(1);
    }
    Frames(1);  // the close
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.threads.front(), mainThread);
    EXPECT_NE(probe.threads.front(), net->WorkerThreadId());
}

TEST_F(AdvertisingRewardedFlowTest, ListRunsItsNonEmptyEntriesInOrderAsTheyStandAtTheClose) {
    Advertising* ads = StartService();
    WaitForVideo();
    std::vector<std::string> order;
    auto list = std::make_shared<Advertising::CallbackList>();
    list->push_back([&] { order.push_back("a"); });
    list->push_back(nullptr);
    list->push_back([&] { order.push_back("b"); });
    ads->ShowRewardedVideo(list);
    list->push_back([&] { order.push_back("c"); });  // the caller's list, read at the close
    Seconds(6.0);
    Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AdvertisingRewardedFlowTest, NewRequestDropsTheStoredListOrCallback) {
    Advertising* ads = StartService();
    WaitForVideo();
    int listRuns = 0;
    auto list =
        std::make_shared<Advertising::CallbackList>(Advertising::CallbackList{[&] { ++listRuns; }});
    ads->ShowRewardedVideo(list);
    ads_testing::RewardProbe single;
    // The same frame: the list is dropped. The single callback is stored and then dropped
    // too, as the network has no second video to show while the first one plays.
    ads->ShowRewardedVideo(single.Callback());
    Seconds(6.0);
    Drain();
    EXPECT_EQ(listRuns, 0);
    EXPECT_EQ(single.runs, 0);
}

TEST_F(AdvertisingRewardedFlowTest, RewardCallbackMayStartTheNextVideo) {
    ChangeSettings([](auto& s) { s.rewardedLoadSeconds = 0.0; });
    Advertising* ads = StartService();
    WaitForVideo();
    ads_testing::RewardProbe next;
    int firstRuns = 0;
    ads->ShowRewardedVideo([&] {
        ++firstRuns;
        ads->ShowRewardedVideo(next.Callback());
    });
    Seconds(6.0);
    Drain();
    ASSERT_EQ(firstRuns, 1);
    EXPECT_EQ(CountRequests(AdRequestKind::ShowRewardedVideo), 2);
    Seconds(6.0);
    Drain();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(next.runs, 1);
}

TEST_F(AdvertisingRewardedFlowTest, LateRewardOfOneVideoIsNotGrantedToTheNextRequest) {
    // Close before reward, and the next video is available at once.
    ChangeSettings([](auto& s) {
        s.rewardAfterClose = true;
        s.rewardedLoadSeconds = 0.0;
    });
    Advertising* ads = StartService();
    WaitForVideo();
    ads_testing::RewardProbe first, second;
    ads->ShowRewardedVideo(first.Callback());
    Seconds(5.0);
    for (int i = 0; i < 20 && net->Presentation().videoShowing; ++i) Frames(1);
    // Handle up to the close; the late reward is still queued.
    while (Advertising::PendingCallbacks() > 0) {
        Frames(1);
        if (Advertising::PendingCallbacks() == 2) break;  // the reward and the new availability
    }
    ASSERT_EQ(Advertising::PendingCallbacks(), 2u);
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo(second.Callback());
    Seconds(1.0);  // the late reward is handled; the second video plays
    ASSERT_TRUE(net->Presentation().videoShowing);
    net->PressClose();  // not watched
    Seconds(1.0);
    Drain();
    EXPECT_EQ(first.runs, 0);
    EXPECT_EQ(second.runs, 0);
}

}  // namespace
