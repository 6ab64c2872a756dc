// Several threads queue callback kinds while the main thread runs frames: every kind is
// handled exactly once, one per frame, and each thread's kinds keep their order. Meant for
// the thread sanitizer build as much as for the others.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "game/ads/advertising.h"
#include "game/ads/callback_types.h"
#include "tests/game/ads/advertising_fixture.h"

using kelvane::Advertising;
using kelvane::CallbackTypes;

namespace {

// Each thread alternates between its own two kinds, each with an event of its own, so a
// lost, doubled or reordered kind breaks that thread's alternation or its count.
struct Producer {
    CallbackTypes even;
    CallbackTypes odd;
};
constexpr std::array<Producer, 3> kProducers{{
    {CallbackTypes::RewardedAvailable, CallbackTypes::RewardedNotAvailable},
    {CallbackTypes::InterstitialOpened, CallbackTypes::InterstitialClosed},
    {CallbackTypes::RewardedReward, CallbackTypes::BannerPresented},
}};
constexpr int kPerProducer = 1500;

class AdvertisingStressTest : public ads_testing::AdvertisingTest {};

TEST_F(AdvertisingStressTest, KindsFromManyThreadsAreHandledOnceAndInEachThreadsOrder) {
    Advertising* ads = StartService();
    WaitForVideo();  // the network's own availability report is out of the way

    // Handled kinds as seen on the main thread, with the frame each was handled in.
    std::vector<CallbackTypes> handled;
    std::vector<std::int64_t> frames;
    auto note = [&](CallbackTypes kind) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        handled.push_back(kind);
        frames.push_back(engine::Time::FrameCount());
    };
    ads->RewardedVideoAvailabilityChanged.Subscribe([&](bool available) {
        note(available ? CallbackTypes::RewardedAvailable : CallbackTypes::RewardedNotAvailable);
    });
    ads->InterstitialAdOpened.Subscribe([&] { note(CallbackTypes::InterstitialOpened); });
    ads->InterstitialAdClosed.Subscribe([&] { note(CallbackTypes::InterstitialClosed); });
    ads->RewardedVideoAdReward.Subscribe([&] { note(CallbackTypes::RewardedReward); });
    ads->BannerPresented.Subscribe([&] { note(CallbackTypes::BannerPresented); });

    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (const Producer& p : kProducers) {
        threads.emplace_back([p, &go] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerProducer; ++i) {
                Advertising::EnqueueCallback(p.even);
                Advertising::EnqueueCallback(p.odd);
                std::this_thread::yield();
            }
        });
    }
    go = true;
    const std::size_t total = kProducers.size() * kPerProducer * 2;
    // Frames run while the threads still queue; a generous deadline keeps a fault from
    // hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (handled.size() < total && std::chrono::steady_clock::now() < deadline) Frames(1);
    for (std::thread& t : threads) t.join();
    Frames(5);

    ASSERT_EQ(handled.size(), total);
    EXPECT_EQ(Advertising::PendingCallbacks(), 0u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        ASSERT_LT(frames[i - 1], frames[i]) << "two kinds handled in one frame at " << i;
    for (const Producer& p : kProducers) {
        int seen = 0;
        for (CallbackTypes kind : handled) {
            if (kind != p.even && kind != p.odd) continue;
            ASSERT_EQ(kind, seen % 2 == 0 ? p.even : p.odd)
                << "thread of kind " << static_cast<int>(p.even) << " out of order at " << seen;
            ++seen;
        }
        EXPECT_EQ(seen, kPerProducer * 2);
    }
}

}  // namespace
