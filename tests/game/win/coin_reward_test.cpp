// The gift's coin reward: its base, the rewarded video's five-fold, and the pending coins
// granted once on the way out with the coin effect.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/asset_store.h"
#include "engine/core/random.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/saves.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/store/skin_item_settings.h"
#include "tests/game/win/win_panel_fixture.h"

namespace {

using kelvane::Saves;
using kelvane::WinScreenX2Button;
using win_testing::WinPanelTest;

// "+" and the coins (appended: GCC 12 warns falsely on "+" + std::to_string).
std::string Plus(int coins) {
    std::string text = "+";
    text += std::to_string(coins);
    return text;
}

constexpr int kGamePlay = static_cast<int>(kelvane::EPanelType::GamePlayPanel);

// Follows a coin prize from its draw to the saved balance. The coin button draws a base and hands
// it to the next-level button as the pending reward, a watched video makes that five times as
// much, and pressing Next pays it out partway through the coin effect. Until that moment the coins
// are only pending, which is why the tests check the pending amount and the balance separately.
class CoinRewardTest : public WinPanelTest {
protected:
    /// A gift screen whose prize is coins: the player owns every skin of the gift.
    WinScreenX2Button& CoinPrize() {
        // With every skin unlocked the prize has none left to give and falls back to coins,
        // whatever the draw. This must come before the prize object is switched on below, because
        // that is when the prize is chosen.
        for (const char* skin : {"red", "green", "blue"})
            Saves::StoreItem(*engine::AssetStore::Get<kelvane::SkinItemSettings>(
                                 std::string("assets/skins/") + skin))
                .SetIsLocked(false);
        ShowPanel();
        Child("Gift/Prize").SetActive(true);
        return Get<WinScreenX2Button>("Gift/Prize/Coins");
    }
};

TEST_F(CoinRewardTest, BaseRewardIsAStepOfTheRangeShownWithItsFiveFoldOffer) {
    WinScreenX2Button& coins = CoinPrize();
    std::set<int> seen;
    // The fixed seed makes the sixty draws the same on each run, so the set compared at the end
    // does not depend on luck.
    engine::Random::InitState(9);
    for (int i = 0; i < 60; ++i) {
        // Each Init draws a new base and renews the label, the offer and the pending reward
        // together. A base of 20 shows as +20 with an offer of 100.
        coins.Init();
        const int stars = coins.Stars();
        seen.insert(stars);
        EXPECT_EQ(Text("Gift/Prize/Coins/Stars"), Plus(stars));
        EXPECT_EQ(Text("Gift/Prize/Coins/Video/Offer"), std::to_string(stars * 5));
        EXPECT_EQ(NextButton().PendingReward(), stars);
    }
    // Comparing whole sets checks both directions: no value outside the three steps was drawn, and
    // none of the three was left out.
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
}

TEST_F(CoinRewardTest, WatchedVideoMakesThePendingRewardFiveTimesTheBase) {
    StartService();
    WaitForVideo();
    WinScreenX2Button& coins = CoinPrize();
    const int base = coins.Stars();
    // With a base of 0 the five-fold reward would equal the base, and the checks below could not
    // tell a watched video from a skipped one.
    ASSERT_GT(base, 0);

    coins.OnClick();
    SkipVideo();  // closed before its reward: nothing changes
    EXPECT_EQ(NextButton().PendingReward(), base);
    EXPECT_TRUE(Shown("Gift/Prize/Coins/Video"));
    EXPECT_EQ(Text("Gift/Prize/Coins/Stars"), Plus(base));

    WaitForVideo();
    coins.OnClick();
    WatchVideo();
    EXPECT_EQ(NextButton().PendingReward(), base * 5);
    EXPECT_FALSE(Shown("Gift/Prize/Coins/Video"));
    EXPECT_EQ(Text("Gift/Prize/Coins/Stars"), Plus(base * 5));
    EXPECT_EQ(Text("Gift/Prize/Coins/Video/Offer"), std::to_string(base * 5));  // the two agree

    // The next coin prize offers the video again, for its own base.
    coins.Init();
    EXPECT_TRUE(Shown("Gift/Prize/Coins/Video"));
    EXPECT_EQ(NextButton().PendingReward(), coins.Stars());
}

TEST_F(CoinRewardTest, NoPendingRewardGoesOnAtOnce) {
    kelvane::UI* ui = BuildPanels();
    // The win panel is made current first, so ending on the gameplay panel is a real change made
    // by the click.
    ui->Open(static_cast<int>(kelvane::EPanelType::Win));
    ShowPanel();
    Child("Next").SetActive(true);
    NextButton().SetPendingReward(0);
    NextButton().OnClick();
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    EXPECT_FALSE(Shown("Fx"));
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
}

TEST_F(CoinRewardTest, PendingRewardIsGrantedOnceWithTheEffectOnTheWayOut) {
    kelvane::UI* ui = BuildPanels();
    ui->Open(static_cast<int>(kelvane::EPanelType::Win));
    BuildLevelStarter();
    Profile().SetLevel(3);
    // Set after the profile has been touched, because the first run's start resets the coins.
    Saves::SoftCurrency().SetValue(100);
    ShowPanel();
    Child("Next").SetActive(true);
    NextButton().SetPendingReward(40);
    engine::CanvasGroup& group = *panel->GetComponent<engine::CanvasGroup>();

    NextButton().OnClick();
    EXPECT_FALSE(group.Interactable());
    EXPECT_TRUE(Shown("Fx"));
    NextButton().OnClick();  // a second click while the coins fly grants nothing more
    // The checks bracket the two timed steps, counted from the first click: the grant falls
    // between 0.45 and 0.55 seconds, and the move to the next panel between 1.7 and 1.8 seconds.
    Seconds(0.45);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 100);
    Seconds(0.1);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 140);
    EXPECT_EQ(NextButton().PendingReward(), 0);
    EXPECT_TRUE(Shown("Fx"));
    EXPECT_NE(ui->CurrentPanelId(), kGamePlay);
    Seconds(1.15);
    EXPECT_NE(ui->CurrentPanelId(), kGamePlay);
    Seconds(0.1);
    EXPECT_FALSE(Child("Fx").ActiveSelf());
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    EXPECT_EQ(kelvane::LevelManager::Instance()->CurLevel(), 3);
    // Waiting on gives a grant from the second click time to show: the balance would then be 180
    // instead of 140.
    Seconds(2.0);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 140);
}

TEST_F(CoinRewardTest, GrantCutShortByTheScreenClosingKeepsTheCoinsPending) {
    ShowPanel();
    Child("Next").SetActive(true);
    NextButton().SetPendingReward(25);
    NextButton().OnClick();
    // The grant comes about half a second after the click, so hiding the panel at 0.2 seconds
    // interrupts it before any coin is paid.
    Seconds(0.2);
    HidePanel();
    Seconds(2.0);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
    EXPECT_EQ(NextButton().PendingReward(), 25);
    EXPECT_FALSE(Child("Fx").ActiveSelf());
    // Hiding must also undo the block that the first click put on the panel's input, or the panel
    // would come back unable to take a press.
    EXPECT_TRUE(panel->GetComponent<engine::CanvasGroup>()->Interactable());

    // Shown again, the button grants them once.
    ShowPanel();
    Child("Next").SetActive(true);
    NextButton().OnClick();
    Seconds(2.0);
    // A result of 25 and not 50 shows that the interrupted grant was dropped and did not resume
    // beside the new one.
    EXPECT_EQ(Saves::SoftCurrency().Value(), 25);
}

}  // namespace
