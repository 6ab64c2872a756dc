// Which ad network the game talks to.
#include "game/ads/ad_network_provider.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "tests/support/engine_fixture.h"

using engine::SimulatedAdNetwork;
using kelvane::AdNetworkProvider;

namespace {

// The console log comes back on only after the engine is torn down, so messages from the teardown
// stay off the console too.
class AdNetworkProviderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Log::SetConsoleEnabled(true);
    }
};

TEST_F(AdNetworkProviderTest, DefaultOnVirtualTimeIsASimulatedNetworkMovedByTheFrames) {
    // The cast gives null for another kind of network, which the check below catches.
    auto net = std::dynamic_pointer_cast<SimulatedAdNetwork>(AdNetworkProvider::Get());
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Settings().clock, engine::WorkerClock::Virtual);
    EXPECT_EQ(AdNetworkProvider::Get(), net);  // one network for the whole run
    net->Init("app-key-0001", {engine::AdUnit::RewardedVideo});
    // 60 frames make 1 s, short of the load delay; the next 60 bring it to 2 s.
    Frames(60);
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    Frames(60);  // past the load delay of 1.5 s
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
}

TEST_F(AdNetworkProviderTest, DefaultOnRealTimeRunsOnTheRealClock) {
    // Done before Get, so the default network is made with the wall clock already on real time.
    engine::WallClock::SetSource(nullptr);
    auto net = std::dynamic_pointer_cast<SimulatedAdNetwork>(AdNetworkProvider::Get());
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Settings().clock, engine::WorkerClock::Real);
}

TEST_F(AdNetworkProviderTest, SetReplacesTheNetworkAndNullRestoresADefault) {
    auto own = std::make_shared<SimulatedAdNetwork>();
    AdNetworkProvider::Set(own);
    EXPECT_EQ(AdNetworkProvider::Get(), own);
    AdNetworkProvider::Set(nullptr);
    auto fresh = AdNetworkProvider::Get();
    ASSERT_NE(fresh, nullptr);
    // The test still holds own, so its address cannot be reused and a different pointer does mean
    // a different network.
    EXPECT_NE(fresh, own);
    engine::Statics::ResetAll();
    // ResetAll drops the provider's network as well, so the next Get makes another one.
    EXPECT_NE(AdNetworkProvider::Get(), fresh);
}

}  // namespace
