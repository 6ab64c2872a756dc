// The win panel as the game ships it, opened by the panel manager: the gift opened with a
// video, the coins after a bonus level raised by a video and granted on the way out, the
// bonus and chest-room variants, all without one error.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/foundation/saves.h"
#include "game/screens/e_panel_type.h"
#include "game/win/win_screen_controller.h"
#include "game/win/win_screen_gift_reward_randomize.h"
#include "game/win/win_screen_next_level_button.h"
#include "tests/support/reward_screens_fixture.h"

namespace {

using kelvane::Saves;

// Plays the shipped win panel through the panel manager, with real button presses and videos.
// OpenWin stores the keys, the selection and the level, opens the panel and then finds it in the
// scene, and the path helpers work from that object. Each test follows one way out of the panel,
// to gameplay or to the chest room, and ends by requiring that no error was logged.
constexpr int kWin = static_cast<int>(kelvane::EPanelType::Win);
constexpr int kChest = static_cast<int>(kelvane::EPanelType::Chest);
constexpr int kGamePlay = static_cast<int>(kelvane::EPanelType::GamePlayPanel);

class ShippedWinPanel : public testing_support::RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        // The content root has to be set before the panels are built, since they are loaded from
        // it.
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        ui = BuildShippedPanels();
    }
    // Returns the messages themselves instead of a count, so a failed comparison with the empty
    // string prints what went wrong.
    std::string Errors() const {
        std::string out;
        for (const auto& l : log.Lines())
            if (l.level == engine::LogLevel::Error) out += l.text + "\n";
        return out;
    }
    void OpenWin(int keys, int selection, int level) {
        // These values are stored before Open because the panel picks its reward at the moment it
        // is shown; changing them afterwards would not alter the variant on screen.
        Saves::ChestKeys().SetValue(keys);
        Profile().SetLevelManagerSelection(selection);
        Profile().SetLevel(level);
        ui->Open(kWin);
        panel = &engine::SceneObject::FindObjectOfType<kelvane::WinScreenController>()->Owner();
    }
    engine::SceneObject& Child(const std::string& path) const {
        return panel->GetTransform().Find(path)->Owner();
    }
    bool Shown(const std::string& path) const { return Child(path).ActiveInHierarchy(); }
    void Press(const std::string& path) { Child(path).GetComponent<engine::Button>()->Press(); }

    // Being a member, the capture exists before SetUp runs, so errors logged while the panels are
    // being built are collected too.
    engine::LogCapture log;
    kelvane::UI* ui = nullptr;
    engine::SceneObject* panel = nullptr;
};

TEST_F(ShippedWinPanel, GiftOpensForAVideoAndTheFirstOneGivesASkin) {
    StartService();
    // One key is too few for the chest room and selection 1 is not a bonus level, so the gift is
    // offered.
    OpenWin(1, 1, 4);
    Seconds(1.0);
    EXPECT_TRUE(Shown("Gift/ClosedUI/OpenButton"));
    EXPECT_FALSE(Shown("Gift/ClosedUI/Play"));
    // The play button is held back: absent after 1.0 second, present after 3.2 seconds in all.
    Seconds(2.2);
    EXPECT_TRUE(Shown("Gift/ClosedUI/Play"));
    auto* box = Child("Gift/Stage/Box").GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(box->GetCurrent(0), nullptr);
    EXPECT_EQ(box->GetCurrent(0)->AnimationName(), "idle");

    WaitForVideo();
    Press("Gift/ClosedUI/OpenButton");
    WatchVideo();
    Seconds(1.5);  // the box opens, then the prize shows
    EXPECT_FALSE(Shown("Gift/ClosedUI"));
    EXPECT_TRUE(Shown("Gift/Stage/Prize/Skin"));
    EXPECT_TRUE(Shown("Gift/Next"));
    const std::string skin = Child("Gift/Stage/Prize")
                                 .GetComponent<kelvane::WinScreenGiftRewardRandomize>()
                                 ->GrantedSkinId();
    EXPECT_FALSE(skin.empty());
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), skin);

    Press("Gift/Next");  // nothing pending: on at once
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShippedWinPanel, CoinsAfterABonusLevelAreRaisedByAVideoAndGrantedOnTheWayOut) {
    StartService();
    Profile();  // the first run's start resets the coins: done before they are set
    Saves::SoftCurrency().SetValue(10);
    // The profile already holds the level to play next, so 15 means that bonus level 14 was just
    // won. The gift then opens by itself and holds coins, with no video needed.
    OpenWin(0, 1, 15);
    Seconds(1.2);
    ASSERT_TRUE(Shown("Gift/Stage/Prize/Coins"));
    ASSERT_TRUE(Shown("Gift/Next"));
    auto& next = *Child("Gift/Next").GetComponent<kelvane::WinScreenNextLevelButton>();
    const int base = next.PendingReward();
    EXPECT_GE(base, 20);
    EXPECT_EQ(Child("Gift/Stage/Prize/Coins/Video/Offer").GetComponent<engine::Label>()->Text(),
              std::to_string(base * 5));

    WaitForVideo();
    Press("Gift/Stage/Prize/Coins/Video");
    WatchVideo();
    EXPECT_EQ(next.PendingReward(), base * 5);
    EXPECT_FALSE(Shown("Gift/Stage/Prize/Coins/Video"));

    Press("Gift/Next");
    EXPECT_TRUE(Shown("StarsFx"));
    // The effect pays at about half a second and leads on before 1.9 seconds. With a base of 20
    // the balance becomes 10 + 100 = 110.
    Seconds(0.6);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 10 + base * 5);
    Seconds(1.3);
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShippedWinPanel, BonusAndChestRoomVariantsLeadOn) {
    // Selection 2 marks a bonus level, and one key is too few to override it.
    OpenWin(1, 2, 14);
    Seconds(0.5);
    EXPECT_TRUE(Shown("Bonus/Go"));
    EXPECT_FALSE(Shown("Gift"));
    Press("Bonus/Go");
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);

    OpenWin(3, 2, 14);  // the keys win over the bonus level
    Seconds(0.5);
    EXPECT_TRUE(Shown("ChestRoom/Open"));
    EXPECT_FALSE(Shown("Bonus"));
    Press("ChestRoom/Open");
    // In the shipped panel a single press both spends the keys and opens the room.
    EXPECT_EQ(Saves::ChestKeys().Value(), 0);
    EXPECT_EQ(ui->CurrentPanelId(), kChest);
    // Leaves time for delayed steps of the panels to run, so that an error from one of them would
    // still be caught.
    Seconds(2.0);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
