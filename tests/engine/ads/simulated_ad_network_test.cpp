/*
 * Drives the simulated ad network through its public calls and compares the callbacks gathered by
 * a recorder with the expected order. Calls hand work to the network's own thread; Advance() moves
 * the virtual time and WaitIdle() lets queued work finish without moving it, so one of them has to
 * come before a result is read. The fixture builds the network with the recorder attached, and
 * Ready() takes it to a loaded rewarded video. Every test but the last keeps the virtual clock,
 * which makes exact delays checkable.
 */
#include "engine/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/ad_event_recorder.h"
#include "tests/support/engine_fixture.h"

using engine::AdCallback;
using engine::AdRequestKind;
using engine::AdUnit;
using engine::BannerPosition;
using engine::BannerSize;
using engine::SimulatedAdError;
using engine::SimulatedAdNetwork;
using engine::SimulatedAdSettings;
using engine::WorkerClock;
using testing_support::AdEventRecorder;
using Kinds = std::vector<AdCallback>;

namespace {

// The order counts too: the journal test compares the recorded units with this list element by
// element.
const std::vector<AdUnit> kAllUnits{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner};

// Leaves the default delays in place, and the tests count on them: 1.5 s to load a rewarded video,
// 5 s to play it and 1 s to load an interstitial.
SimulatedAdSettings Virtual() {
    SimulatedAdSettings s;
    s.clock = WorkerClock::Virtual;
    return s;
}

// Callbacks carry their error code as a plain number, so the enum value has to be converted before
// the two are compared.
int Code(SimulatedAdError e) {
    return static_cast<int>(e);
}

class SimulatedAdNetworkTest : public testing_support::EngineTest {
protected:
    // Declared before the network so that it outlives the network's thread.
    AdEventRecorder rec;
    std::unique_ptr<SimulatedAdNetwork> net;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        Make(Virtual());
    }
    void TearDown() override {
        // The network goes first, so its thread no longer logs or calls back when the console
        // returns and the engine fixture is taken down.
        net.reset();
        engine::Log::SetConsoleEnabled(true);
        EngineTest::TearDown();
    }
    // Swaps in a network with other settings; the new one is not initialised, so Init() or Ready()
    // has to follow.
    void Make(const SimulatedAdSettings& s) {
        // Destroying the old network before building the new one keeps the two from feeding the
        // same recorder at once.
        net.reset();
        net = std::make_unique<SimulatedAdNetwork>(s);
        net->AddListener(&rec);
    }
    // Initialised with every unit and a rewarded video already available.
    void Ready() {
        net->Init("app-key-0001", kAllUnits);
        // Reads the delay from the settings, so it also fits a network that Make() built with
        // another value.
        net->Advance(net->Settings().rewardedLoadSeconds);
        ASSERT_TRUE(net->IsRewardedVideoAvailable());
        // Drops the availability callback of this first load, so that tests can compare Kinds() as
        // if starting from nothing.
        rec.Clear();
    }
    void ExpectAllFromWorker() {
        // Without this check the next one would also pass if callbacks ran directly on the test's
        // thread.
        EXPECT_NE(net->WorkerThreadId(), std::this_thread::get_id());
        EXPECT_TRUE(rec.AllOn(net->WorkerThreadId()));
    }
};

TEST_F(SimulatedAdNetworkTest, RewardedVideoBecomesAvailableAfterTheInitDelay) {
    EXPECT_DOUBLE_EQ(SimulatedAdSettings{}.rewardedLoadSeconds, 1.5);
    net->Advance(10.0);  // nothing loads before Init
    EXPECT_FALSE(net->IsRewardedVideoAvailable());

    net->Init("app-key-0001", kAllUnits);
    // 1.49 s stops just short of the 1.5 s delay and the next 0.01 s reaches it, so a load that
    // comes too early or too late fails the test.
    net->Advance(1.49);
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    EXPECT_TRUE(rec.Kinds().empty());
    net->Advance(0.01);
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
    EXPECT_EQ(rec.Kinds(), (Kinds{AdCallback::RewardedAvailabilityChanged}));
    EXPECT_TRUE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    EXPECT_TRUE(net->IsInitialised());
    ExpectAllFromWorker();
}

TEST_F(SimulatedAdNetworkTest, InitNeedsAnAppKeyAndServesOnlyItsUnits) {
    engine::LogCapture log;
    net->Init("", kAllUnits);
    net->Advance(5.0);
    EXPECT_FALSE(net->IsInitialised());
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "app key is empty"), 1);

    // The attempt with the empty key did not count as an initialisation, so this one takes effect.
    net->Init("app-key-0001", {AdUnit::RewardedVideo});
    net->Init("other-key-0002", kAllUnits);  // ignored: already initialised
    net->LoadInterstitial();
    net->LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    net->Advance(5.0);
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already initialised"), 1);
    // A load for a unit missing from the accepted Init answers with a failure callback. The code
    // also shows that the second Init did not add its units.
    EXPECT_EQ(rec.Last(AdCallback::InterstitialLoadFailed).error.code,
              Code(SimulatedAdError::UnitNotInitialised));
    EXPECT_EQ(rec.Last(AdCallback::BannerLoadFailed).error.code,
              Code(SimulatedAdError::UnitNotInitialised));
}

// One order of the callbacks at a video's end. RewardedEnded leads in both cases; the flag decides
// whether the reward comes before or after the close.
struct WatchCase {
    bool rewardAfterClose;
    Kinds afterStart;
};

class AdWatchedVideoTest : public SimulatedAdNetworkTest,
                           public ::testing::WithParamInterface<WatchCase> {};

TEST_P(AdWatchedVideoTest, PlaysToTheEndThenRewardsAndCloses) {
    auto s = Virtual();
    s.rewardAfterClose = GetParam().rewardAfterClose;
    Make(s);
    Ready();

    net->ShowRewardedVideo("skip_stage");
    // Lets the queued show run while the virtual time stands still, which is why the full 5 s are
    // left below.
    net->WaitIdle();
    EXPECT_EQ(rec.Kinds(),
              (Kinds{AdCallback::RewardedOpened, AdCallback::RewardedAvailabilityChanged,
                     AdCallback::RewardedStarted}));
    // Opening uses up the loaded video, so the availability report comes between the opened and
    // started callbacks.
    EXPECT_FALSE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    auto p = net->Presentation();
    EXPECT_TRUE(p.videoShowing);
    EXPECT_TRUE(p.CoversScreen());
    EXPECT_DOUBLE_EQ(p.videoSeconds, 5.0);
    EXPECT_DOUBLE_EQ(p.videoSecondsLeft, 5.0);

    net->Advance(2.0);
    EXPECT_DOUBLE_EQ(net->Presentation().videoSecondsLeft, 3.0);
    // 2.0 + 2.99 = 4.99 s played, so the video is still on screen with 0.01 s to go.
    net->Advance(2.99);
    EXPECT_TRUE(net->Presentation().videoShowing);
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), 0);

    // After this the recorder holds just what the last 0.01 s brings, which is compared in full
    // with the case's order.
    rec.Clear();
    net->Advance(0.01);
    EXPECT_EQ(rec.Kinds(), GetParam().afterStart);
    EXPECT_EQ(rec.Last(AdCallback::RewardedRewarded).placement.name, "skip_stage");
    EXPECT_EQ(rec.Last(AdCallback::RewardedRewarded).placement.rewardAmount, 1);
    EXPECT_FALSE(net->Presentation().videoShowing);
    // A load takes 1.5 s and 5 s have passed since the opening, so the next load did not run while
    // this video played.
    EXPECT_FALSE(net->IsRewardedVideoAvailable());

    // The next video loads after the same delay as the first.
    net->Advance(1.5);
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
    EXPECT_TRUE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    ExpectAllFromWorker();
}

INSTANTIATE_TEST_SUITE_P(
    RewardOrder, AdWatchedVideoTest,
    ::testing::Values(WatchCase{false,
                                {AdCallback::RewardedEnded, AdCallback::RewardedRewarded,
                                 AdCallback::RewardedClosed}},
                      WatchCase{true,
                                {AdCallback::RewardedEnded, AdCallback::RewardedClosed,
                                 AdCallback::RewardedRewarded}}));

TEST_F(SimulatedAdNetworkTest, ClosingEarlyGivesNoReward) {
    Ready();
    net->ShowRewardedVideo("");
    net->Advance(2.0);
    net->PressClose();
    net->WaitIdle();
    EXPECT_FALSE(net->Presentation().videoShowing);
    // 30 s outlasts both the 3 s that were left of the video and the 1.5 s load, so a stray end
    // would show up here and the next video is ready afterwards.
    net->Advance(30.0);  // the cut video's end never comes
    EXPECT_EQ(rec.Count(AdCallback::RewardedClosed), 1);
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), 0);
    EXPECT_EQ(rec.Count(AdCallback::RewardedRewarded), 0);
    EXPECT_TRUE(net->IsRewardedVideoAvailable());

    // A default placement is reported when the show names none.
    net->ShowRewardedVideo("");
    // The show queued just before takes effect before the time moves, so 5 s carries the video
    // from its opening to its reward.
    net->Advance(5.0);
    EXPECT_EQ(rec.Last(AdCallback::RewardedRewarded).placement.name,
              SimulatedAdNetwork::kDefaultRewardedPlacement);
    ExpectAllFromWorker();
}

// One reason for a rewarded show to be refused. `setUp` takes a new, uninitialised network to that
// state, and `name` becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct ShowFailCase {
    const char* name;
    std::function<void(SimulatedAdNetwork&)> setUp;
    SimulatedAdError code;
};

class AdRewardedShowFailTest : public SimulatedAdNetworkTest,
                               public ::testing::WithParamInterface<ShowFailCase> {};

TEST_P(AdRewardedShowFailTest, ReportsShowFailedWithoutOpening) {
    GetParam().setUp(*net);
    // True for the two cases that have a video loaded, the failToShow setting and the open
    // interstitial, and false for the other two. A refused show must not use up a loaded video.
    bool availableBefore = net->IsRewardedVideoAvailable();
    // Setup can produce callbacks of its own, such as an interstitial's opening; the counts below
    // are about the refused show alone.
    rec.Clear();
    net->ShowRewardedVideo("");
    net->WaitIdle();
    ASSERT_EQ(rec.Count(AdCallback::RewardedShowFailed), 1);
    EXPECT_EQ(rec.Last(AdCallback::RewardedShowFailed).error.code, Code(GetParam().code));
    EXPECT_FALSE(rec.Last(AdCallback::RewardedShowFailed).error.description.empty());
    EXPECT_EQ(rec.Count(AdCallback::RewardedOpened), 0);
    EXPECT_EQ(rec.Count(AdCallback::RewardedClosed), 0);
    EXPECT_EQ(net->IsRewardedVideoAvailable(), availableBefore);
    ExpectAllFromWorker();
}

INSTANTIATE_TEST_SUITE_P(Cases, AdRewardedShowFailTest,
                         ::testing::Values(ShowFailCase{"BeforeInit", [](SimulatedAdNetwork&) {},
                                                        SimulatedAdError::NotInitialised},
                                           ShowFailCase{"BeforeLoaded",
                                                        [](SimulatedAdNetwork& n) {
                                                            n.Init("app-key-0001", kAllUnits);
                                                            // 1.0 s of the 1.5 s load: initialised, but with no
                                                            // video yet.
                                                            n.Advance(1.0);
                                                        },
                                                        SimulatedAdError::NoFill},
                                           ShowFailCase{"FailToShowSetting",
                                                        [](SimulatedAdNetwork& n) {
                                                            n.Init("app-key-0001", kAllUnits);
                                                            n.Advance(1.5);
                                                            // The flag is set after the video has loaded, so the
                                                            // refusal comes from the setting and not from a lack
                                                            // of fill.
                                                            auto s = n.Settings();
                                                            s.failToShow = true;
                                                            n.SetSettings(s);
                                                        },
                                                        SimulatedAdError::ShowFailed},
                                           ShowFailCase{"WhileAnInterstitialShows",
                                                        [](SimulatedAdNetwork& n) {
                                                            n.Init("app-key-0001", kAllUnits);
                                                            n.LoadInterstitial();
                                                            // Long enough for both the 1 s interstitial load and
                                                            // the 1.5 s video load, so the open interstitial is
                                                            // all that stands in the way of the show.
                                                            n.Advance(1.5);
                                                            n.ShowInterstitial("");
                                                            n.WaitIdle();
                                                        },
                                                        SimulatedAdError::AnotherAdShowing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, NeverFillKeepsVideosUnavailableAndLoadsFailing) {
    auto s = Virtual();
    // Set before the network is built, so that even the first load after Init finds nothing.
    s.neverFill = true;
    Make(s);
    net->Init("app-key-0001", kAllUnits);
    net->LoadInterstitial();
    net->LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    net->Advance(60.0);
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    EXPECT_FALSE(net->IsInterstitialReady());
    EXPECT_FALSE(net->Presentation().bannerShown);
    // Unavailability is reported once, not at every retry.
    EXPECT_EQ(rec.Count(AdCallback::RewardedAvailabilityChanged), 1);
    // The single report is an explicit false, although no video had been available before:
    // listeners learn that the first load found nothing.
    EXPECT_FALSE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    EXPECT_EQ(rec.Last(AdCallback::InterstitialLoadFailed).error.code,
              Code(SimulatedAdError::NoFill));
    EXPECT_EQ(rec.Last(AdCallback::BannerLoadFailed).error.code, Code(SimulatedAdError::NoFill));
    EXPECT_EQ(rec.Count(AdCallback::InterstitialReady), 0);

    // Fill comes back: the next retry finds a video.
    s.neverFill = false;
    net->SetSettings(s);
    // One full retry interval is enough wherever in the interval the 60 s happened to end.
    net->Advance(s.rewardedRetrySeconds);
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
    EXPECT_TRUE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    ExpectAllFromWorker();
}

TEST_F(SimulatedAdNetworkTest, InterstitialLoadsShowsAndCloses) {
    Ready();
    net->LoadInterstitial();
    net->Advance(0.99);
    EXPECT_FALSE(net->IsInterstitialReady());
    net->LoadInterstitial();  // a load in flight answers this one too
    net->Advance(0.01);
    EXPECT_TRUE(net->IsInterstitialReady());
    // Two load requests give a single callback, and it comes 1 s after the first: the second
    // request neither restarted the delay nor queued another load.
    EXPECT_EQ(rec.Kinds(), (Kinds{AdCallback::InterstitialReady}));

    net->ShowInterstitial("");
    net->WaitIdle();
    EXPECT_EQ(rec.Kinds(), (Kinds{AdCallback::InterstitialReady, AdCallback::InterstitialOpened,
                                  AdCallback::InterstitialShowSucceeded}));
    // Opening uses up the loaded interstitial, so the second show further down fails with
    // NotLoaded.
    EXPECT_FALSE(net->IsInterstitialReady());
    EXPECT_TRUE(net->Presentation().interstitialShowing);
    // Unlike a rewarded video, an interstitial has no countdown that would end it.
    net->Advance(600.0);  // stays until closed
    EXPECT_TRUE(net->Presentation().interstitialShowing);

    net->PressClose();
    net->WaitIdle();
    EXPECT_FALSE(net->Presentation().interstitialShowing);
    EXPECT_EQ(rec.Count(AdCallback::InterstitialClosed), 1);

    net->ShowInterstitial("");  // nothing loaded any more
    net->PressClose();          // nothing covers the screen: no callback
    net->WaitIdle();
    EXPECT_EQ(rec.Last(AdCallback::InterstitialShowFailed).error.code,
              Code(SimulatedAdError::NotLoaded));
    EXPECT_EQ(rec.Count(AdCallback::InterstitialClosed), 1);
    ExpectAllFromWorker();
}

TEST_F(SimulatedAdNetworkTest, BannerLoadsAtTheBottomAndOpensItsPage) {
    Ready();
    net->LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    net->Advance(0.5);
    auto p = net->Presentation();
    EXPECT_TRUE(p.bannerShown);
    EXPECT_EQ(p.bannerPosition, BannerPosition::Bottom);
    // The 50 is the standard banner's height in dp; the fraction comes to 0.078125 and drops to 0
    // while the banner is hidden.
    EXPECT_FLOAT_EQ(p.bannerHeightFraction, 50.0f / 640.0f);
    EXPECT_FALSE(p.CoversScreen());

    net->HideBanner();
    net->PressBanner();  // a hidden banner takes no taps
    net->WaitIdle();
    EXPECT_FALSE(net->Presentation().bannerShown);
    EXPECT_EQ(net->Presentation().bannerHeightFraction, 0.0f);
    // Brings the hidden banner back without a new load, so the list below has a single
    // BannerLoaded.
    net->DisplayBanner();
    net->PressBanner();
    net->WaitIdle();
    EXPECT_TRUE(net->Presentation().bannerScreenShowing);
    net->PressClose();
    net->WaitIdle();
    // A single BannerClicked shows that the tap on the hidden banner was dropped and not kept
    // until the banner returned.
    EXPECT_EQ(rec.Kinds(),
              (Kinds{AdCallback::BannerLoaded, AdCallback::BannerClicked,
                     AdCallback::BannerPresentedScreen, AdCallback::BannerDismissedScreen}));

    // A load cut short by a destroy never shows.
    net->DestroyBanner();
    net->LoadBanner(BannerSize::Standard(), BannerPosition::Top);
    net->DestroyBanner();
    // The first banner was up within 0.5 s, so a load that had outlived the destroy would show by
    // now. The one BannerLoaded counted below is the first banner's.
    net->Advance(5.0);
    EXPECT_FALSE(net->Presentation().bannerShown);
    EXPECT_EQ(rec.Count(AdCallback::BannerLoaded), 1);
    ExpectAllFromWorker();
}

TEST_F(SimulatedAdNetworkTest, PauseHoldsTheVideoCountdown) {
    Ready();
    net->ShowRewardedVideo("");
    net->Advance(2.0);
    net->OnApplicationPause(true);
    // None of these 100 s is taken from the video: 5 - 2 = 3 s are still left afterwards.
    net->Advance(100.0);
    auto p = net->Presentation();
    EXPECT_TRUE(p.paused);
    EXPECT_TRUE(p.videoShowing);
    EXPECT_DOUBLE_EQ(p.videoSecondsLeft, 3.0);
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), 0);

    net->OnApplicationPause(true);  // a repeated notice changes nothing
    // One resume is enough after two pause notices, because pauses do not nest.
    net->OnApplicationPause(false);
    // 2.99 of the remaining 3 s, so the countdown goes on from where the pause held it and ends
    // with the next 0.01 s.
    net->Advance(2.99);
    EXPECT_FALSE(net->Presentation().paused);
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), 0);
    net->Advance(0.01);
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), 1);
    EXPECT_EQ(rec.Count(AdCallback::RewardedRewarded), 1);

    std::vector<bool> flags;
    for (auto& r : net->Requests())
        if (r.kind == AdRequestKind::ApplicationPause) flags.push_back(r.flag);
    // The journal records each notice as it was given, including the repeated one that had no
    // effect.
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false}));
}

TEST_F(SimulatedAdNetworkTest, RequestsAreJournalledInOrderWithTheirArguments) {
    net->SetConsent(true);
    net->Init("app-key-0001", kAllUnits);
    net->SetAdaptersDebug(true);
    net->LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    net->ShowRewardedVideo("");
    // Read without WaitIdle(): the test relies on a request being in the journal once its call has
    // returned, whether or not the worker has acted on it.
    auto r = net->Requests();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].kind, AdRequestKind::SetConsent);
    EXPECT_TRUE(r[0].flag);
    EXPECT_EQ(r[1].kind, AdRequestKind::Init);
    EXPECT_EQ(r[1].text, "app-key-0001");
    EXPECT_EQ(r[1].units, kAllUnits);
    EXPECT_EQ(r[2].kind, AdRequestKind::SetAdaptersDebug);
    EXPECT_TRUE(r[2].flag);
    EXPECT_EQ(r[3].kind, AdRequestKind::LoadBanner);
    EXPECT_EQ(r[3].bannerSize.heightDp, 50);
    EXPECT_EQ(r[3].bannerPosition, BannerPosition::Bottom);
    EXPECT_EQ(r[4].kind, AdRequestKind::ShowRewardedVideo);
    // The journal keeps the empty name as it was passed; the default placement appears in the
    // reward callback instead.
    EXPECT_TRUE(r[4].text.empty());
    net->ClearRequests();
    EXPECT_TRUE(net->Requests().empty());
}

TEST_F(SimulatedAdNetworkTest, TheJournalOfALongSessionKeepsOnlyTheNewestRequests) {
    net->Init("app-key-0001", kAllUnits);
    const std::size_t limit = SimulatedAdNetwork::kRequestJournalLimit;
    // With the Init before and the load after, 2 * limit + 2 requests are made. The newest `limit`
    // of them are that load and the last limit - 1 pause notices.
    for (std::size_t i = 0; i < limit * 2; ++i) net->OnApplicationPause(i % 2 == 0);
    net->LoadInterstitial();
    const auto r = net->Requests();
    ASSERT_EQ(r.size(), limit);
    EXPECT_EQ(r.back().kind, AdRequestKind::LoadInterstitial);
    EXPECT_EQ(r.front().kind, AdRequestKind::ApplicationPause);
    // The oldest kept is pause number limit+1 of 2*limit (counted from 0: odd, a resume).
    EXPECT_FALSE(r.front().flag);
}

TEST_F(SimulatedAdNetworkTest, IntegrationCheckWritesItsReportToTheLog) {
    engine::LogCapture log;
    net->ValidateIntegration();
    // The report is ready to be counted only after the network has worked off the queued check.
    net->WaitIdle();
    // The missing initialisation is logged as a warning; the complete setup further down must log
    // none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "initialised: no"), 1);
    EXPECT_EQ(log.Count("consent: not set"), 1);

    // Empties the capture, so that the counts of 1 below cannot include lines from the first
    // report.
    log.Clear();
    net->SetConsent(true);
    net->Init("secret-app-key-4d2f", kAllUnits);
    net->ValidateIntegration();
    net->WaitIdle();
    EXPECT_EQ(log.Count("integration check"), 1);
    EXPECT_EQ(log.Count("initialised: yes"), 1);
    EXPECT_EQ(log.Count("ad units: rewarded video, interstitial, banner"), 1);
    EXPECT_EQ(log.Count("consent: given"), 1);
    EXPECT_EQ(log.Count("verified"), 1);
    EXPECT_EQ(log.Count("4d2f"), 1);  // the key is told by its end only
    EXPECT_EQ(log.Count("secret-app-key"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SimulatedAdNetworkTest, AdaptersDebugLogsEveryCallback) {
    engine::LogCapture log;
    net->Init("app-key-0001", kAllUnits);
    net->Advance(1.5);
    // The availability callback has already come by now, so a count of zero shows that this
    // logging is off until it is asked for.
    EXPECT_EQ(log.Count("ads debug:"), 0);
    net->SetAdaptersDebug(true);
    net->ShowRewardedVideo("");
    net->WaitIdle();
    EXPECT_EQ(log.Count("ads debug: RewardedOpened"), 1);
    EXPECT_EQ(log.Count("ads debug: RewardedStarted"), 1);
}

TEST_F(SimulatedAdNetworkTest, EmittedCallbacksKeepTheirOrderAndChangeNoState) {
    net->Init("app-key-0001", kAllUnits);
    // Scripted callbacks go to the listeners without an ad behind them: this reward and the close
    // after it come although no video was opened.
    net->EmitCallback(AdCallback::RewardedRewarded);
    net->EmitCallback(AdCallback::RewardedClosed);
    net->EmitCallback(AdCallback::RewardedAvailabilityChanged, false);
    net->EmitCallback(AdCallback::InterstitialShowFailed);
    // Delivers the four callbacks without moving the virtual time, so the load started by Init
    // stays pending and adds none of its own.
    net->WaitIdle();
    EXPECT_EQ(rec.Kinds(),
              (Kinds{AdCallback::RewardedRewarded, AdCallback::RewardedClosed,
                     AdCallback::RewardedAvailabilityChanged, AdCallback::InterstitialShowFailed}));
    EXPECT_FALSE(rec.Last(AdCallback::RewardedAvailabilityChanged).available);
    // A scripted failure has its own code, which tells it apart from the errors of real requests.
    EXPECT_EQ(rec.Last(AdCallback::InterstitialShowFailed).error.code,
              Code(SimulatedAdError::Scripted));
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    EXPECT_FALSE(net->Presentation().CoversScreen());
    ExpectAllFromWorker();
}

// Removes itself from inside its first callback.
struct SelfRemovingListener : engine::IAdNetworkListener {
    SimulatedAdNetwork* net = nullptr;
    // Written on the network's thread and read by the test after WaitIdle(), when no callback is
    // running.
    int calls = 0;
    void OnRewardedVideoOpened() override {
        ++calls;
        // Runs on the thread that delivers callbacks, so a removal that waited for the current
        // callback to finish would wait for itself.
        net->RemoveListener(this);
    }
    // Belongs to the same show as the opening, so a call here would mean the removal took effect
    // too late.
    void OnRewardedVideoStarted() override { ++calls; }
};

TEST_F(SimulatedAdNetworkTest, ListenerRemovedInsideACallbackGetsNoMore) {
    Ready();
    // Goes out of scope before the fixture's network does, so it has to be off the listener list
    // by the end of the test; its own callback sees to that.
    SelfRemovingListener l;
    l.net = net.get();
    net->AddListener(&l);
    net->AddListener(&l);  // added once only
    // The recorder added by Make() is one of the two, and `l` is the other.
    EXPECT_EQ(net->ListenerCount(), 2u);
    net->ShowRewardedVideo("");
    net->WaitIdle();
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(net->ListenerCount(), 1u);
    EXPECT_EQ(rec.Count(AdCallback::RewardedStarted), 1);  // the others still hear it
}

TEST_F(SimulatedAdNetworkTest, FollowsTheWallClockThroughTheFrameLoop) {
    // From here on the frames move the network's time, in place of Advance().
    net->AttachToFrameLoop();
    net->Init("app-key-0001", kAllUnits);
    Frames(1);   // the first frame takes the reading
    // At 60 frames a second, 85 / 60 = 1.42 s and, ten frames later, 95 / 60 = 1.58 s, on either
    // side of the 1.5 s load.
    Frames(85);  // 1.42 s
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    Frames(10);  // 1.58 s
    EXPECT_TRUE(net->IsRewardedVideoAvailable());

    // A wall clock set back is a new start, not a jump back in time.
    engine::WallClock::UseVirtual(1000.0);
    net->ShowRewardedVideo("");
    // The first frame after the change just takes a new reading, so none of the video's 5 s has
    // passed.
    Frames(1);
    EXPECT_DOUBLE_EQ(net->Presentation().videoSecondsLeft, 5.0);
    Frames(60);
    // 60 frames take 1 s off the 5. The tolerance allows for rounding in the summed frame times.
    EXPECT_NEAR(net->Presentation().videoSecondsLeft, 4.0, 1e-3);

    net->DetachFromFrameLoop();
    // 600 frames are 10 s, more than the 4 s left, so the video would have ended if the network
    // still followed the frames.
    Frames(600);
    EXPECT_TRUE(net->Presentation().videoShowing);
}

TEST_F(SimulatedAdNetworkTest, DestroyedWhileAVideoShowsWithoutWaitingOrCallingBack) {
    auto s = Virtual();
    s.clock = WorkerClock::Real;
    // With no load delay, the polling loop below has little to wait for on the real clock.
    s.rewardedLoadSeconds = 0.0;
    s.videoSeconds = 3600.0;  // a destructor that waited for it would hang the run
    Make(s);
    net->Init("app-key-0001", kAllUnits);
    // Attached so that the frames run after the reset would reach a hook that had been left
    // behind.
    net->AttachToFrameLoop();
    while (!net->IsRewardedVideoAvailable()) net->WaitIdle();
    net->ShowRewardedVideo("");
    net->WaitIdle();
    ASSERT_TRUE(net->Presentation().videoShowing);
    std::size_t before = rec.Entries().size();
    net.reset();
    // Destroying the network cuts the video off silently: no close, end or reward is reported for
    // it.
    EXPECT_EQ(rec.Entries().size(), before);
    EXPECT_EQ(rec.Count(AdCallback::RewardedClosed), 0);
    Frames(2);  // the frame hook went with the network
}

}  // namespace
