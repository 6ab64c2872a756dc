// The win panel: which reward it offers, the variant and tint it shows, how the gift starts,
// the play button's delay, and the chest-room variant's buttons.
#include "game/win/win_screen_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/foundation/saves.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/win/win_screen_open_chest_room.h"
#include "game/win/win_screen_spend_keys.h"
#include "tests/game/win/win_panel_fixture.h"

namespace {

using kelvane::LevelCompleteReward;
using kelvane::Saves;
using kelvane::WinScreenController;
using win_testing::WinPanelTest;

// Checks what the win panel decides each time it is shown. From the saved keys and the level
// selection it picks one reward, shows that variant with its tint and, for a gift, starts either
// the closed presentation or the immediate opening, depending on the level just won. Because the
// choice is made on showing, the tests store their values first and hide and show the panel to get
// a new one. Timed parts are checked just before and just after their moment.
constexpr int kStart = 0, kMain = 1, kBonus = 2;

// One row of the choice. Three or more keys give the chest room whatever the selection; below
// that, selection 2 gives the bonus level and anything else the gift. So 2 keys with a bonus
// selection lead to the bonus level, and 3 keys with the same selection to the chest room.
struct RewardCase {
    int keys;
    int selection;
    LevelCompleteReward expected;
};

class RewardChoice : public WinPanelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardChoice, KeysWinOverTheBonusLevelAndTheGiftComesOtherwise) {
    const RewardCase& c = GetParam();
    // The rule is checked twice, first as a plain function and then through the saved values and
    // the panel, so a controller that read the wrong values would still be caught.
    EXPECT_EQ(WinScreenController::GetRewardType(c.keys, c.selection), c.expected);

    Saves::ChestKeys().SetValue(c.keys);
    Profile().SetLevelManagerSelection(c.selection);
    ShowPanel();
    EXPECT_EQ(Controller().Reward(), c.expected);
    // Exactly the variant of the reward is shown, with its tint on both images.
    EXPECT_EQ(Shown("Gift"), c.expected == LevelCompleteReward::Gift);
    EXPECT_EQ(Shown("Bonus"), c.expected == LevelCompleteReward::BonusLevel);
    EXPECT_EQ(Shown("Bonus/Go"), c.expected == LevelCompleteReward::BonusLevel);
    EXPECT_EQ(Shown("ChestRoom"), c.expected == LevelCompleteReward::ChestRoom);
    const engine::Color tint = c.expected == LevelCompleteReward::Gift ? engine::Color{1, 0, 0, 1}
                               : c.expected == LevelCompleteReward::BonusLevel
                                   ? engine::Color{0, 1, 0, 1}
                                   : engine::Color{0, 0, 1, 1};
    EXPECT_EQ(Get<engine::Image>("Background").GetColor(), tint);
    EXPECT_EQ(Get<engine::Image>("Rays").GetColor(), tint);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardChoice,
                         ::testing::Values(RewardCase{0, kStart, LevelCompleteReward::Gift},
                                           RewardCase{2, kMain, LevelCompleteReward::Gift},
                                           RewardCase{0, kBonus, LevelCompleteReward::BonusLevel},
                                           RewardCase{2, kBonus, LevelCompleteReward::BonusLevel},
                                           RewardCase{3, kMain, LevelCompleteReward::ChestRoom},
                                           RewardCase{3, kBonus, LevelCompleteReward::ChestRoom},
                                           RewardCase{5, kBonus, LevelCompleteReward::ChestRoom}));

TEST_F(WinPanelTest, EachShowingPicksTheRewardAnewAndHidingClearsTheVariants) {
    Saves::ChestKeys().SetValue(3);
    ShowPanel();
    EXPECT_TRUE(Shown("ChestRoom"));
    HidePanel();
    // The object's own flag is read here, because under a hidden panel every child counts as not
    // shown and the check would pass even if a variant had been left on.
    EXPECT_FALSE(Child("ChestRoom").ActiveSelf());
    EXPECT_FALSE(Child("Gift").ActiveSelf());
    EXPECT_FALSE(Child("Bonus").ActiveSelf());

    Saves::ChestKeys().SetValue(0);
    Profile().SetLevelManagerSelection(kBonus);
    ShowPanel();
    EXPECT_TRUE(Shown("Bonus/Go"));
    EXPECT_FALSE(Child("ChestRoom").ActiveSelf());
    HidePanel();
    Profile().SetLevelManagerSelection(kMain);
    ShowPanel();
    EXPECT_TRUE(Shown("Gift"));
    // The button inside the bonus variant has a flag of its own, which must be cleared too and not
    // merely hidden by its parent.
    EXPECT_FALSE(Child("Bonus/Go").ActiveSelf());
}

TEST_F(WinPanelTest, GiftIsPresentedClosedAfterAnOrdinaryLevel) {
    // Level 14 is the one to play next, so the level just won was 13, an ordinary one.
    Profile().SetLevel(14);
    ShowPanel();
    Frames(2);
    EXPECT_TRUE(Shown("Gift/Closed"));
    EXPECT_FALSE(Child("Gift/Fast").ActiveSelf());
    EXPECT_FALSE(Child("Gift/Prize").ActiveSelf());  // no prize before the gift opens
}

TEST_F(WinPanelTest, GiftOpensAtOnceAfterABonusLevel) {
    Profile().SetLevel(15);  // the bonus board was played under level 14 and won
    ShowPanel();
    Frames(1);
    EXPECT_TRUE(Shown("Gift/Fast"));
    EXPECT_FALSE(Child("Gift/Closed").ActiveSelf());
    EXPECT_TRUE(Shown("Gift/Prize/Coins"));  // after a bonus level the prize is coins
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(WinPanelTest, PlayButtonShowsOnlyOnAGiftScreenAfterItsPause) {
    ShowPanel();
    EXPECT_FALSE(Shown("Play"));
    // The pause lasts about three seconds: the button is still hidden at 2.9 and visible at 3.1.
    Seconds(2.9);
    EXPECT_FALSE(Shown("Play"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("Play"));

    // Hidden again when the panel shows next; a hidden panel's pause never ends.
    HidePanel();
    ShowPanel();
    EXPECT_FALSE(Shown("Play"));
    HidePanel();
    // Time passes once with the panel hidden and once on a chest-room screen. A pause that
    // survived the hiding would switch the button on during one of them.
    Seconds(4.0);
    Saves::ChestKeys().SetValue(3);
    ShowPanel();
    Seconds(4.0);
    EXPECT_FALSE(Shown("Play"));
}

TEST_F(WinPanelTest, ChestRoomVariantOpensTheRoomOrSpendsTheKeys) {
    kelvane::UI* ui = BuildPanels();
    Saves::ChestKeys().SetValue(3);
    // Filled in so that the spending below has a list to empty; opening the room has to leave the
    // keys alone.
    Profile().KeysGotLevelList() = {3, 7, 9};
    ShowPanel();
    Get<kelvane::WinScreenOpenChestRoom>("ChestRoom/Open").OnClick();
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::Chest));
    EXPECT_EQ(Saves::ChestKeys().Value(), 3);  // the room does not spend them

    Get<kelvane::WinScreenSpendKeys>("ChestRoom/Spend").OnClick();
    EXPECT_EQ(Saves::ChestKeys().Value(), 0);
    EXPECT_TRUE(Profile().KeysGotLevelList().empty());
    // On disk as soon as the writer is through: a list left full after a crash would keep
    // every later key away.
    ASSERT_TRUE(engine::PrefsStore::WaitForWrites());
    const nlohmann::json disk =
        nlohmann::json::parse(testing_support::TempFolder::ReadFile(data.File("prefs.json")));
    // The fallback of -1 makes a missing entry fail, where a fallback of 0 would pass as spent
    // keys.
    EXPECT_EQ(disk.value("ChestKeys", -1), 0);
    // The profile is stored as JSON text inside a string value, so the empty list is searched for
    // in that text. A missing profile falls back to an empty string and fails the search.
    EXPECT_NE(disk.value("Kelvane_ProfileData", "").find("\"_keysGotLevelList\":[]"),
              std::string::npos);
}

TEST_F(WinPanelTest, PlayButtonLoadsTheLevelAndOpensTheGameplayPanel) {
    kelvane::UI* ui = BuildPanels();
    ui->Open(static_cast<int>(kelvane::EPanelType::Win));
    BuildLevelStarter();
    Profile().SetLevel(6);
    ShowPanel();
    // The button is switched on by hand, which spares the test the three-second pause.
    Child("Play").SetActive(true);
    engine::LogCapture log;
    Get<engine::Button>("Play").Press();
    EXPECT_EQ(kelvane::LevelManager::Instance()->CurLevel(), 6);
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::GamePlayPanel));
}

}  // namespace
