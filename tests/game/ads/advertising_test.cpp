// The advertising service: start-up, the per-frame queue, interstitial cooldown, pause
// and consent notices.
#include "game/ads/advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/list_visitor.h"
#include "engine/core/world.h"
#include "game/ads/callback_types.h"
#include "tests/game/ads/advertising_fixture.h"

using engine::AdCallback;
using engine::AdRequestKind;
using engine::AdUnit;
using kelvane::Advertising;
using kelvane::CallbackTypes;

namespace {

// Adds a transcript of the service's events to the shared fixture, so one vector comparison checks
// which events came, how often and in what order. Nothing is recorded until a test calls Watch.
class AdvertisingServiceTest : public ads_testing::AdvertisingTest {
protected:
    // Every event of the service as a line, in the order raised.
    std::vector<std::string> events;
    // The lambdas capture this and append to the fixture's vector, so the service must not raise
    // events once the fixture is gone. The moment of the call matters: events raised before it
    // leave no line.
    void Watch(Advertising* ads) {
        ads->RewardedVideoAdReward.Subscribe([this] { events.push_back("reward"); });
        ads->InterstitialAdOpened.Subscribe([this] { events.push_back("interstitial opened"); });
        ads->InterstitialAdClosed.Subscribe([this] { events.push_back("interstitial closed"); });
        // The one event with an argument becomes one of two lines, so both values can be told
        // apart in the same list.
        ads->RewardedVideoAvailabilityChanged.Subscribe([this](bool available) {
            events.push_back(available ? "available" : "not available");
        });
        ads->BannerPresented.Subscribe([this] { events.push_back("banner"); });
    }
};

// Pins each number separately, so inserting or reordering an enumerator fails here even though
// code using the names would still compile. A kind appended after BannerPresented leaves these
// checks passing.
TEST_F(AdvertisingServiceTest, CallbackKindsKeepTheirValues) {
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedOpened), 0);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedClosed), 1);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedEnded), 2);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedReward), 3);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedShowFailed), 4);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedAvailable), 5);
    EXPECT_EQ(static_cast<int>(CallbackTypes::RewardedNotAvailable), 6);
    EXPECT_EQ(static_cast<int>(CallbackTypes::InterstitialOpened), 7);
    EXPECT_EQ(static_cast<int>(CallbackTypes::InterstitialClosed), 8);
    EXPECT_EQ(static_cast<int>(CallbackTypes::BannerPresented), 9);
    // Holds the width as well: a one-byte underlying type would keep all the values above and
    // still fail here.
    EXPECT_EQ(sizeof(CallbackTypes), 4u);
}

// Needs no scene object and no start, since only the field list of a bare instance is read.
TEST_F(AdvertisingServiceTest, AuthoredFieldsAreDeclaredInOrder) {
    Advertising ads;
    std::vector<std::string> fields;
    for (const engine::FieldInfo& f : engine::ListVisitor::Of(ads))
        fields.push_back(f.name + ": " + f.type);
    // Comparing whole vectors catches a renamed, retyped, added or swapped field at once.
    EXPECT_EQ(fields, (std::vector<std::string>{"_adNetworkAppKeyIos: string",
                                                "_adNetworkAppKeyAndroid: string",
                                                "_interstitialTimer: int", "_debug: bool"}));
}

TEST_F(AdvertisingServiceTest, StartsOnceActivatedAndInitialisesTheNetwork) {
    // The service is added to an inactive object, so the three frames that follow must not start
    // it.
    Advertising* ads = AddService({.interstitialTimer = 45, .debug = true}, false);
    Frames(3);
    EXPECT_EQ(Advertising::Instance(), nullptr);  // inactive: not started
    EXPECT_TRUE(net->Requests().empty());

    ads->Owner().SetActive(true);
    // Read before the frame runs, because the frame itself moves the clock. Activation at 10.0
    // would give 10.0 + 0.0167 + 45, so about 55.0167 as the first allowed time.
    const double activatedAt = engine::WallClock::Seconds();
    Frames(1);
    ASSERT_EQ(Advertising::Instance(), ads);
    // Started at the beginning of that frame, one frame step after activation.
    EXPECT_NEAR(Advertising::TimeNextInterstitialAllowed(), activatedAt + 1.0 / 60.0 + 45.0, 1e-6);
    EXPECT_EQ(ads->Owner().GetScene(), engine::World::PersistentScene());

    std::vector<engine::AdRequest> r = net->Requests();
    // An assertion that stops the test, as r[0] and r[1] are read below. It also shows that
    // start-up sends these two requests and no others.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, AdRequestKind::Init);
    EXPECT_EQ(r[0].text, "android-key-0001");  // the desktop build uses the Android key
    // The units are compared in order, not as a set.
    EXPECT_EQ(r[0].units,
              (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}));
    EXPECT_EQ(r[1].kind, AdRequestKind::SetAdaptersDebug);
    EXPECT_TRUE(r[1].flag);
    EXPECT_EQ(net->ListenerCount(), 1u);

    // Subscribed only after the starting frame, so the report must arrive within the two seconds
    // that follow.
    Watch(ads);
    Seconds(2.0);  // the network loads a video by itself and reports it
    EXPECT_EQ(events, (std::vector<std::string>{"available"}));
}

TEST_F(AdvertisingServiceTest, DestroyedServiceLeavesTheNetwork) {
    Advertising* ads = StartService();
    ASSERT_EQ(net->ListenerCount(), 1u);
    // The object is gone after the next frame, so from here on the test uses only static members
    // and the network, never ads.
    engine::SceneObject::Destroy(&ads->Owner());
    Frames(1);
    EXPECT_EQ(net->ListenerCount(), 0u);
    EXPECT_EQ(Advertising::Instance(), nullptr);
    // Callbacks after that find nobody to call; nothing is queued.
    net->EmitCallback(AdCallback::BannerPresentedScreen);
    // Lets the callback be delivered before the count is read; otherwise zero could just mean that
    // it had not arrived yet.
    net->WaitIdle();
    EXPECT_EQ(Advertising::PendingCallbacks(), 0u);
}

TEST_F(AdvertisingServiceTest, HandlesOneKindPerFrameInArrivalOrder) {
    Advertising* ads = StartService();
    Watch(ads);
    net->EmitCallback(AdCallback::InterstitialOpened);
    net->EmitCallback(AdCallback::BannerPresentedScreen);
    net->EmitCallback(AdCallback::RewardedAvailabilityChanged, false);
    net->EmitCallback(AdCallback::RewardedAvailabilityChanged, true);
    // All four callbacks must have arrived before the count. No frame runs in between, so none of
    // them is handled early.
    net->WaitIdle();
    ASSERT_EQ(Advertising::PendingCallbacks(), 4u);

    const std::vector<std::string> expected{"interstitial opened", "banner", "not available",
                                            "available"};
    // The frame number doubles as the number of events expected so far: after frame 2 the list
    // holds "interstitial opened" and "banner", and 4 - 2 = 2 kinds still wait.
    for (std::size_t frame = 1; frame <= expected.size(); ++frame) {
        Frames(1);
        EXPECT_EQ(events, std::vector<std::string>(expected.begin(), expected.begin() + frame));
        EXPECT_EQ(Advertising::PendingCallbacks(), expected.size() - frame);
    }
}

TEST_F(AdvertisingServiceTest, InactiveServiceKeepsItsQueueForLater) {
    Advertising* ads = StartService();
    Watch(ads);
    // Deactivating stops the handling but not the queueing: the callback below is still counted as
    // pending after five frames, and the first active frame raises its event.
    ads->Owner().SetActive(false);
    net->EmitCallback(AdCallback::BannerPresentedScreen);
    Frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Advertising::PendingCallbacks(), 1u);
    ads->Owner().SetActive(true);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"banner"}));
}

TEST_F(AdvertisingServiceTest, SecondServiceIsRemovedAndTakesNoCallback) {
    Advertising* first = StartService();
    Watch(first);
    // Two kinds are queued before the second service exists. If that one took a kind, its event
    // would be raised where nobody listens and the transcript of the first would lack a line.
    net->EmitCallback(AdCallback::BannerPresentedScreen);
    net->EmitCallback(AdCallback::InterstitialOpened);
    net->WaitIdle();
    Advertising* second = AddService();
    engine::SceneObject* secondObject = &second->Owner();
    // The raw pointer says nothing about whether the object still exists; the reference tests
    // false once it has been destroyed.
    engine::Ref<engine::SceneObject> secondRef(secondObject);
    Frames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Advertising::Instance(), first);
    EXPECT_EQ(events, (std::vector<std::string>{"banner", "interstitial opened"}));
    // One listener and one Init request show that the second service neither registered nor
    // initialised the network before it was removed.
    EXPECT_EQ(net->ListenerCount(), 1u);
    EXPECT_EQ(CountRequests(AdRequestKind::Init), 1);
}

TEST_F(AdvertisingServiceTest, RewardRaisesItsEventEvenWithoutARequest) {
    Advertising* ads = StartService();
    Watch(ads);
    // No video was asked for or shown, so the reward event must come from the callback alone.
    net->EmitCallback(AdCallback::RewardedRewarded);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward"}));
}

TEST_F(AdvertisingServiceTest, InterstitialShowsOnlyWhenLoadedAndTheCooldownIsOver) {
    Advertising* ads = StartService({.interstitialTimer = 30});
    ads->LoadInterstitial();
    // Two seconds are enough for the load but far short of the 30 second cooldown, which leaves
    // the ad ready and the cooldown as the only thing in the way.
    Seconds(2.0);
    ASSERT_TRUE(ads->IsInterstitialReady());

    // Still in the first cooldown after start: nothing shows, a load is asked instead.
    net->ClearRequests();
    ads->ShowInterstitial();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 0);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 1);

    while (engine::WallClock::Seconds() <= Advertising::TimeNextInterstitialAllowed()) Frames(1);
    // Kinds queued during the wait are handled before Watch subscribes, so the transcript starts
    // with the show below.
    Drain();
    Watch(ads);
    net->ClearRequests();
    ads->ShowInterstitial();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 1);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 0);
    Frames(1);
    Drain();
    ASSERT_TRUE(net->Presentation().interstitialShowing);

    double allowedAtClose = 0.0;
    // Reads the allowed time from inside the event. Were the event raised before the cooldown
    // restarts, the old time would be stored; were it never raised, 0.0 would remain. Both fail
    // the comparison below.
    ads->InterstitialAdClosed.Subscribe(
        [&] { allowedAtClose = Advertising::TimeNextInterstitialAllowed(); });
    // Keeps the ad open for a while, so a cooldown counted from the opening would be about three
    // seconds off and miss the tolerance.
    Seconds(3.0);
    net->PressClose();
    Frames(1);
    // Read before Drain, since further frames would move the clock past the moment the close was
    // handled.
    const double closedAt = engine::WallClock::Seconds();
    Drain();
    // The cooldown restarts when the close is handled, before the close event is raised.
    EXPECT_NEAR(allowedAtClose, closedAt + 30.0, 1e-6);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial opened", "interstitial closed"}));

    // Nothing is loaded after the close by itself; the next request finds none ready.
    Seconds(2.0);
    EXPECT_FALSE(ads->IsInterstitialReady());
    net->ClearRequests();
    ads->ShowInterstitial();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 0);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 1);
    Seconds(2.0);
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();  // ready, but the restarted cooldown runs
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 0);
}

TEST_F(AdvertisingServiceTest, ZeroTimerShowsWheneverReadyAfterTheLastClose) {
    Advertising* ads = StartService({.interstitialTimer = 0});
    ads->LoadInterstitial();
    // One frame is too short for the load to finish, so the show below finds nothing ready
    // although a zero timer no longer holds it back.
    Frames(1);
    net->ClearRequests();
    ads->ShowInterstitial();  // not ready yet: a load
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 1);
    Seconds(2.0);
    ads->ShowInterstitial();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 1);
}

TEST_F(AdvertisingServiceTest, NewTimerTakesEffectAtTheNextClose) {
    Advertising* ads = StartService({.interstitialTimer = 10});
    const double allowed = Advertising::TimeNextInterstitialAllowed();
    // Changes only the length used from the next restart on; the time already set must stay as it
    // was.
    ads->SetInterstitialTimer(100);
    EXPECT_DOUBLE_EQ(Advertising::TimeNextInterstitialAllowed(), allowed);
    // A close callback alone restarts the cooldown, without an ad having been shown. Handled at
    // 5.0, it moves the allowed time to 105.0 rather than 15.0.
    net->EmitCallback(AdCallback::InterstitialClosed);
    Frames(1);
    EXPECT_NEAR(Advertising::TimeNextInterstitialAllowed(), engine::WallClock::Seconds() + 100.0,
                1e-6);
}

TEST_F(AdvertisingServiceTest, PassesPauseAndResumeToTheNetwork) {
    Advertising* ads = AddService({}, false);
    engine::World::SendApplicationPause(true);  // not started: the network is not told
    EXPECT_EQ(CountRequests(AdRequestKind::ApplicationPause), 0);
    ads->Owner().SetActive(true);
    Frames(1);
    // Drops the start-up requests, so that the list read below holds just the two pause notices.
    net->ClearRequests();
    engine::World::SendApplicationPause(true);
    engine::World::SendApplicationPause(false);
    std::vector<engine::AdRequest> r = net->Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, AdRequestKind::ApplicationPause);
    EXPECT_TRUE(r[0].flag);
    EXPECT_EQ(r[1].kind, AdRequestKind::ApplicationPause);
    EXPECT_FALSE(r[1].flag);
}

TEST_F(AdvertisingServiceTest, ConsentReachesTheNetworkBeforeAnyServiceRuns) {
    // The call is static and no service has been added, so the request list must hold the consent
    // alone, with no Init before it.
    Advertising::SetConsent(true);
    std::vector<engine::AdRequest> r = net->Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, AdRequestKind::SetConsent);
    EXPECT_TRUE(r[0].flag);
}

}  // namespace
