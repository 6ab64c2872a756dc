// The tester's switches of the simulated ad network, and what they do to the adverts.
#include "tests/game/dev/dev_fixture.h"
#if KELVANE_DEV_MODE

#include <memory>

#include "engine/ads/simulated_ad_network.h"
#include "game/ads/ad_network_provider.h"
#include "game/dev/dev_ad_network_switches.h"

namespace devtest {
namespace {

using engine::SceneObject;

// Holds one simulated network that the game and the tests share, so a press on the panel can be
// checked both in its label and in what the network itself reports.
class DevAdSwitches : public DevTest {
protected:
    void SetUp() override {
        DevTest::SetUp();
        engine::SimulatedAdSettings settings;
        settings.clock = engine::WorkerClock::Virtual;
        net = std::make_shared<engine::SimulatedAdNetwork>(settings);
        // Set before LoadGame, so the provider already has this network when the game starts.
        kelvane::AdNetworkProvider::Set(net);
        LoadGame();
        panel = OpenSettings();
        // A fatal failure here keeps the test body from running, so Control can dereference panel
        // unchecked.
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        DevTest::TearDown();
        net.reset();
    }
    SceneObject& Control(const std::string& path) { return Below(panel->Owner(), path); }

    std::shared_ptr<engine::SimulatedAdNetwork> net;
    kelvane::DevSettingsPanel* panel = nullptr;
};

TEST_F(DevAdSwitches, EachSwitchFlipsItsSettingAndSaysSo) {
    SceneObject& fill = Control("Window/AdNetwork/Fill");
    SceneObject& show = Control("Window/AdNetwork/Show");
    SceneObject& reward = Control("Window/AdReward/Reward");
    EXPECT_EQ(TextOf(fill), "Ad fill: always");
    EXPECT_EQ(TextOf(show), "Ad show: works");
    EXPECT_EQ(TextOf(reward), "Reward: before close");

    Press(fill);
    Press(show);
    Press(reward);
    // A snapshot taken after the three presses; the later checks ask the network again.
    engine::SimulatedAdSettings s = net->Settings();
    EXPECT_TRUE(s.neverFill);
    EXPECT_TRUE(s.failToShow);
    EXPECT_TRUE(s.rewardAfterClose);
    EXPECT_EQ(TextOf(fill), "Ad fill: never");
    EXPECT_EQ(TextOf(show), "Ad show: fails");
    EXPECT_EQ(TextOf(reward), "Reward: after close");

    Press(fill);
    EXPECT_FALSE(net->Settings().neverFill);
    EXPECT_TRUE(net->Settings().failToShow);  // the others stay
    EXPECT_EQ(TextOf(fill), "Ad fill: always");
}

TEST_F(DevAdSwitches, NeverFillKeepsRewardedVideosAway) {
    // Pressed before Init, so never-fill already holds when the unit is first asked for; Advance
    // then passes time, so the missing video is not just a slow one.
    Press(Control("Window/AdNetwork/Fill"));
    net->Init("key", {engine::AdUnit::RewardedVideo});
    net->Advance(30.0);
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    // A second panel shows the switch as the network has it.
    kelvane::DevSettingsPanel* second = OpenSettings();
    // OpenSettings returns only a panel that was not there before, so this label cannot be left
    // over from the press on the first panel.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextOf(Below(second->Owner(), "Window/AdNetwork/Fill")), "Ad fill: never");
}

}  // namespace
}  // namespace devtest

#endif  // KELVANE_DEV_MODE
