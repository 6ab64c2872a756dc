// Several threads use the network at once while its callbacks flow; meant for the thread
// sanitizer build, and a check of the listener and show bookkeeping under contention.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/log.h"
#include "tests/support/ad_event_recorder.h"

using engine::AdCallback;
using engine::AdUnit;
using engine::SimulatedAdNetwork;
using engine::SimulatedAdSettings;
using engine::WorkerClock;

namespace {

// Counts the calls that come after its owner has removed it, or off the worker thread.
struct GuardedListener : engine::IAdNetworkListener {
    // True from just before AddListener until just after RemoveListener returns. Atomic because
    // the worker reads it while the owning thread writes it.
    std::atomic<bool> attached = false;
    std::atomic<int> calls = 0;
    std::atomic<int> lateCalls = 0;
    std::atomic<int> offThread = 0;
    // Set before the guard is first registered and not changed afterwards, so callbacks can read
    // it without a lock.
    std::thread::id worker;

    void Hit() {
        ++calls;
        // Finding the flag down means that RemoveListener had returned to its caller while a
        // callback was still running or yet to come.
        if (!attached) ++lateCalls;
        if (std::this_thread::get_id() != worker) ++offThread;
        std::this_thread::yield();  // widens the window in which a removal can overlap
    }
    void OnRewardedVideoOpened() override { Hit(); }
    void OnRewardedVideoClosed() override { Hit(); }
    void OnRewardedVideoStarted() override { Hit(); }
    void OnRewardedVideoEnded() override { Hit(); }
    void OnRewardedVideoRewarded(const engine::AdPlacement&) override { Hit(); }
    void OnRewardedVideoShowFailed(const engine::AdError&) override { Hit(); }
    void OnRewardedVideoAvailabilityChanged(bool) override { Hit(); }
    void OnInterstitialReady() override { Hit(); }
    void OnInterstitialLoadFailed(const engine::AdError&) override { Hit(); }
    void OnInterstitialOpened() override { Hit(); }
    void OnInterstitialClosed() override { Hit(); }
    void OnInterstitialShowSucceeded() override { Hit(); }
    void OnInterstitialShowFailed(const engine::AdError&) override { Hit(); }
    void OnBannerLoaded() override { Hit(); }
    void OnBannerLoadFailed(const engine::AdError&) override { Hit(); }
    void OnBannerClicked() override { Hit(); }
    void OnBannerPresentedScreen() override { Hit(); }
    void OnBannerDismissedScreen() override { Hit(); }
};

// One caller thread's share of the work: a seeded mix of every operation.
void Hammer(SimulatedAdNetwork& net, GuardedListener& mine, unsigned seed, int steps) {
    std::minstd_rand rng(seed);
    // Tells whether `mine` is registered now, so that case 12 alternates between adding and
    // removing.
    bool added = false;
    for (int i = 0; i < steps; ++i) {
        switch (rng() % 16) {
            case 0:
                net.ShowRewardedVideo("");
                break;
            case 1:
                (void)net.IsRewardedVideoAvailable();
                break;
            case 2:
                net.LoadInterstitial();
                break;
            case 3:
                (void)net.IsInterstitialReady();
                break;
            case 4:
                net.ShowInterstitial("");
                break;
            case 5:
                net.PressClose();
                break;
            case 6:
                net.PressBanner();
                break;
            case 7:
                (void)net.Presentation();
                break;
            case 8:
                net.LoadBanner(engine::BannerSize::Standard(), engine::BannerPosition::Bottom);
                break;
            case 9:
                rng() % 2 ? net.HideBanner() : net.DisplayBanner();
                break;
            case 10: {
                // Starting from the current settings keeps the clock and the short delays; only
                // these three flags vary during the run.
                SimulatedAdSettings s = net.Settings();
                s.failToShow = rng() % 4 == 0;
                s.neverFill = rng() % 4 == 0;
                s.rewardAfterClose = rng() % 2 == 0;
                net.SetSettings(s);
                break;
            }
            case 11:
                net.OnApplicationPause(rng() % 2 == 0);
                break;
            case 12:
                if (added) {
                    // The flag drops only after the removal returns, because a callback already
                    // under way may still finish until then.
                    net.RemoveListener(&mine);
                    mine.attached = false;
                } else {
                    // The flag goes up first, because a callback can arrive as soon as the
                    // listener is registered.
                    mine.attached = true;
                    net.AddListener(&mine);
                }
                added = !added;
                break;
            case 13:
                (void)net.Requests().size();
                break;
            case 14:
                net.WaitIdle();
                break;
            case 15:
                // A step of 0.002 s is longer than a 0.001 s load but shorter than a 0.003 s
                // video, so other calls can land while a video plays.
                if (net.Settings().clock == WorkerClock::Virtual) net.Advance(0.002);
                break;
        }
    }
    // Leaves the guard detached, so that a call reaching it while the main thread settles the
    // network counts as late.
    if (added) {
        net.RemoveListener(&mine);
        mine.attached = false;
    }
}

class AdStressTest : public ::testing::TestWithParam<WorkerClock> {
protected:
    // The console switch belongs to Log and not to this fixture, so TearDown has to turn it on
    // again for the tests that follow.
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

TEST_P(AdStressTest, CallsFromManyThreadsWhileCallbacksFlow) {
    SimulatedAdSettings s;
    s.clock = GetParam();
    // Delays of a few milliseconds let loads, retries and whole videos finish while the threads
    // are still at work.
    s.videoSeconds = 0.003;
    s.rewardedLoadSeconds = 0.001;
    s.rewardedRetrySeconds = 0.002;
    s.interstitialLoadSeconds = 0.001;
    s.bannerLoadSeconds = 0.001;

    testing_support::AdEventRecorder rec;
    constexpr int kThreads = 4;
    // Declared before the network so that the listeners outlive it. The size is fixed here: the
    // guards hold atomics, which cannot be moved, and the threads keep references to the elements.
    std::vector<GuardedListener> guards(kThreads);
    auto net = std::make_unique<SimulatedAdNetwork>(s);
    for (auto& g : guards) g.worker = net->WorkerThreadId();
    net->AddListener(&rec);
    net->Init("app-key-0001", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});

    std::vector<std::thread> threads;
    // std::ref is needed because std::thread copies its arguments otherwise. The seeds run from
    // 1234 to 1237, one for each thread.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(Hammer, std::ref(*net), std::ref(guards[t]), 1234u + t, 1500);
    for (auto& t : threads) t.join();

    // Settle: no failures, not paused, and close whatever still covers the screen.
    SimulatedAdSettings calm = s;
    // The threads may have left failToShow or neverFill on; `s` still holds the values from the
    // start of the test.
    net->SetSettings(calm);
    net->OnApplicationPause(false);
    // The first pass runs in any case, later ones only while something covers the screen. The
    // limit of ten turns an ad that will not close into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 10 && (i == 0 || net->Presentation().CoversScreen()); ++i) {
        net->PressClose();
        net->WaitIdle();
    }
    EXPECT_FALSE(net->Presentation().CoversScreen());
    // Read now, since the network is gone by the time the recorded threads are compared.
    std::thread::id worker = net->WorkerThreadId();
    // Ends the callbacks before the totals are read, so the recorder and the guards no longer
    // change during the checks.
    net.reset();

    EXPECT_GT(rec.Entries().size(), 0u);
    EXPECT_TRUE(rec.AllOn(worker));
    // Every open has its close, every video end its reward, and nothing came twice.
    EXPECT_EQ(rec.Count(AdCallback::RewardedOpened), rec.Count(AdCallback::RewardedClosed));
    EXPECT_EQ(rec.Count(AdCallback::RewardedOpened), rec.Count(AdCallback::RewardedStarted));
    EXPECT_EQ(rec.Count(AdCallback::RewardedEnded), rec.Count(AdCallback::RewardedRewarded));
    // At most, not equal: a video closed early is opened and closed but never ends.
    EXPECT_LE(rec.Count(AdCallback::RewardedEnded), rec.Count(AdCallback::RewardedOpened));
    EXPECT_EQ(rec.Count(AdCallback::InterstitialOpened), rec.Count(AdCallback::InterstitialClosed));
    EXPECT_EQ(rec.Count(AdCallback::InterstitialOpened),
              rec.Count(AdCallback::InterstitialShowSucceeded));
    EXPECT_EQ(rec.Count(AdCallback::BannerPresentedScreen),
              rec.Count(AdCallback::BannerDismissedScreen));
    for (auto& g : guards) {
        EXPECT_EQ(g.lateCalls, 0);
        EXPECT_EQ(g.offThread, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, AdStressTest,
                         ::testing::Values(WorkerClock::Real, WorkerClock::Virtual),
                         [](const auto& info) {
                             // The returned text becomes part of the test's name, so a failure
                             // shows which clock it happened on.
                             return info.param == WorkerClock::Real ? "Real" : "Virtual";
                         });

}  // namespace
