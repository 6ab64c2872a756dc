// The gameplay panel: when the skip button shows and what it does, the back action, the
// looping tutorial hint, and the coins text.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/screens/game_play_panel.h"
#include "tests/game/screens/game_screens_fixture.h"

using engine::SceneObject;
using kelvane::GamePlayPanel;
using kelvane::Level;
using kelvane::LevelManager;
using kelvane::Saves;

namespace {

// Builds the panel from inline scene data and drives it by raising the level events by hand, so no
// board has to be played. Time moves only through Frames and Seconds, which lets the tests check
// just before and just after a limit.
class GamePlayPanelTest : public game_screens_testing::ScreensTest {
protected:
    SceneObject* panelObject = nullptr;
    GamePlayPanel* panel = nullptr;
    // Counts wins raised on Level::OnLevelEnded; managerWins counts those passed on by
    // LevelManager::LevelEndedAction. Keeping them apart shows that a skipped level reaches both
    // events, once each.
    int wins = 0;
    int managerWins = 0;

    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_NE(kelvane::MainManager::Instance(), nullptr);
        ASSERT_NE(LevelManager::Instance(), nullptr);
        Level::OnLevelEnded.Subscribe([this](bool win) { wins += win ? 1 : 0; });
        LevelManager::LevelEndedAction.Subscribe([this](bool win) { managerWins += win ? 1 : 0; });
    }
    kelvane::ProfileData& Profile() { return kelvane::MainManager::Instance()->GetProfile().Data(); }

    /// The panel as content holds it: skip button and hint authored hidden.
    void MakePanel(bool withCoinsText = true) {
        // The string values name child objects below, which the panel's fields are bound to. The
        // tutorial sequence is a single step that waits ten frames, short enough to loop many
        // times within a test.
        nlohmann::json fields = {{"_skipBtn", "Skip"},
                                 {"_backButton", "Back"},
                                 {"_skeletalObject", "Hint"},
                                 {"_tutorSequence", {{{"kind", "WaitForFrame"}, {"_frames", 10}}}}};
        if (withCoinsText) fields["_coinsValueText"] = "Coins";
        panelObject = Build(
            {{"name", "GamePlay"},
             {"components", {{{"type", "GamePlayPanel"}, {"fields", fields}}}},
             {"children",
              {{{"name", "Skip"}, {"active", false}, {"components", {{{"type", "Button"}}}}},
               {{"name", "Back"},
                {"components",
                 {{{"type", "Button"}}, {{"type", "OpenPanelButton"}, {"fields", {{"_panel", 1}}}}}}},
               {{"name", "Coins"}, {"components", {{{"type", "Label"}}}}},
               {{"name", "Hint"}, {"active", false}}}}});
        ASSERT_NE(panelObject, nullptr);
        panel = panelObject->GetComponent<GamePlayPanel>();
    }
    // Also finds hidden children, which the tests need since Skip and Hint start inactive. The
    // name must exist, as the result is used unchecked.
    SceneObject& Child(const char* name) { return panelObject->GetTransform().Find(name)->Owner(); }
    bool SkipShown() { return Child("Skip").ActiveSelf(); }
    bool HintShown() { return Child("Hint").ActiveSelf(); }
    // Stands in for the release of the ball: the panel takes the level's start event as that
    // moment.
    static void Release() { Level::OnLevelStarted.Raise(); }
};

TEST_F(GamePlayPanelTest, SkipButtonShowsFiveSecondsAfterTheFirstReleaseThroughLosses) {
    MakePanel();
    Frames(1);
    Release();
    Seconds(2.0);
    // The ball is lost and released again: the first release still counts.
    Level::OnLevelEnded.Raise(false);
    Seconds(1.0);
    Release();
    // 2.0 + 1.0 + 1.9 makes 4.9 seconds since the first release, just short of five; the next 0.2
    // passes it. Had the second release restarted the wait, only 1.9 seconds would have run and
    // the button would still be hidden at the later check.
    Seconds(1.9);
    EXPECT_FALSE(SkipShown());
    Seconds(0.2);
    EXPECT_TRUE(SkipShown());
    Level::OnLevelEnded.Raise(false);
    Seconds(1.0);
    EXPECT_TRUE(SkipShown()) << "a loss keeps the button";
}

TEST_F(GamePlayPanelTest, AWinHidesTheButtonAndStopsAPendingWait) {
    MakePanel();
    Frames(1);
    Release();
    Seconds(2.0);
    Level::OnLevelEnded.Raise(true);
    // Six seconds after the release in total, so a wait that had survived the win would have shown
    // the button by now.
    Seconds(4.0);
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(panel->SkipTimerStarted());

    // The next level starts from the beginning.
    Release();
    // Counted from the new release alone: 4.9 seconds is too early and 5.1 is enough, so nothing
    // is carried over from the level before.
    Seconds(4.9);
    EXPECT_FALSE(SkipShown());
    Seconds(0.2);
    EXPECT_TRUE(SkipShown());
    Level::OnLevelEnded.Raise(true);
    // No frame runs between the win and this check: the button has to hide within the event
    // itself.
    EXPECT_FALSE(SkipShown());
}

TEST_F(GamePlayPanelTest, BackHidesTheButtonAndTheNextReleaseWaitsAgain) {
    MakePanel();
    Frames(1);
    Release();
    Seconds(5.1);
    ASSERT_TRUE(SkipShown());
    Child("Back").GetComponent<engine::Button>()->Press();
    // The press hides the button and clears the timer at once, without waiting for a frame.
    EXPECT_FALSE(SkipShown());
    EXPECT_FALSE(panel->SkipTimerStarted());
    Release();
    Seconds(4.9);
    EXPECT_FALSE(SkipShown());
    Seconds(0.2);
    EXPECT_TRUE(SkipShown());
}

TEST_F(GamePlayPanelTest, TimerRunningWhileThePanelWasHiddenShowsTheButtonOnTime) {
    MakePanel();
    Frames(1);
    Release();
    Seconds(2.0);
    panelObject->SetActive(false);
    Seconds(2.0);
    panelObject->SetActive(true);
    // 2.0 + 2.0 + 0.9 makes 4.9 seconds, with the two hidden seconds included. If hiding the panel
    // paused or dropped the wait, the button would be missing at 5.1.
    Seconds(0.9);
    EXPECT_FALSE(SkipShown());
    Seconds(0.2);
    EXPECT_TRUE(SkipShown());
}

struct SkipVideoCase {
    const char* name;
    bool watched;
};

class GamePlayPanelSkipVideoTest : public GamePlayPanelTest,
                                   public ::testing::WithParamInterface<SkipVideoCase> {};

TEST_P(GamePlayPanelSkipVideoTest, OnlyAWatchedVideoEndsTheLevelAsAWin) {
    StartService();
    // The video has to be ready before the skip button is pressed, or the press would have nothing
    // to show.
    WaitForVideo();
    MakePanel();
    Frames(1);
    Release();
    Seconds(5.1);
    ASSERT_TRUE(SkipShown());
    Child("Skip").GetComponent<engine::Button>()->Press();
    EXPECT_EQ(wins, 0) << "nothing happens on the click itself";
    Seconds(1.0);
    ASSERT_TRUE(net->Presentation().videoShowing);
    if (!GetParam().watched) net->PressClose();
    // Long enough for the watched video to finish; the closed one gets the same time, so a late
    // win would be noticed. Draining then handles what is still queued before the counters are
    // read.
    Seconds(6.0);
    Drain();

    const int expected = GetParam().watched ? 1 : 0;
    EXPECT_EQ(wins, expected);
    EXPECT_EQ(managerWins, expected);
    // Closing the video early leaves the button up, so the player can try again; a watched one
    // ends the level as a win, which hides it.
    EXPECT_EQ(SkipShown(), !GetParam().watched);
}

INSTANTIATE_TEST_SUITE_P(Videos, GamePlayPanelSkipVideoTest,
                         ::testing::Values(SkipVideoCase{"Watched", true},
                                           SkipVideoCase{"ClosedEarly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One run of the hint test. waitLogged tells whether the two-second wait begins when the panel
// shows, and hintShown whether the hint is seen at any time, even if a tap hides it later.
struct HintCase {
    const char* name;
    int level;
    double tapAfter;  // seconds after the panel shows; negative: no tap
    bool waitLogged;
    bool hintShown;
};

class GamePlayPanelHintTest : public GamePlayPanelTest,
                              public ::testing::WithParamInterface<HintCase> {};

TEST_P(GamePlayPanelHintTest, HintLoopsFromLevelThreeUntilTheReleasingTap) {
    const HintCase& c = GetParam();
    // The level must be set before the panel is built, because the panel decides on the hint as it
    // appears: the log is checked before any frame has run.
    Profile().SetLevel(c.level);
    engine::LogCapture log;
    MakePanel();
    EXPECT_EQ(log.Count("Waiting 2 secs to start tutorial seq"), c.waitLogged ? 1 : 0);
    bool shown = false;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        // Frames run at 60 a second: a tap after 1.0 second comes before frame 60, inside the
        // two-second wait, and one after 4.0 seconds comes before frame 240, while the hint loops.
        if (c.tapAfter >= 0.0 && frame == static_cast<int>(c.tapAfter * 60.0)) Release();
        Frames(1);
        // Remembers that the hint was up at some point, since a later tap hides it before the loop
        // ends.
        shown = shown || HintShown();
    }
    EXPECT_EQ(shown, c.hintShown);
    EXPECT_EQ(log.Count("Starting tutorial sequence"), c.hintShown ? 1 : 0)
        << "the loop replays its steps without starting over";
    if (c.tapAfter >= 0.0) {
        EXPECT_FALSE(HintShown());
        EXPECT_FALSE(panel->TutorialRunning());
    } else {
        // Without a tap the hint must still be up after six seconds, although its ten-frame
        // sequence has ended many times over.
        EXPECT_EQ(HintShown(), c.hintShown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GamePlayPanelHintTest,
    ::testing::Values(HintCase{"LevelTwoNeverHints", 2, -1.0, false, false},
                      HintCase{"LevelThreeHintsAndLoops", 3, -1.0, true, true},
                      HintCase{"TapWithinTwoSeconds", 3, 1.0, true, false},
                      HintCase{"TapStopsTheLoop", 3, 4.0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlayPanelTest, ANewBallStartsTheHintWaitAgain) {
    Profile().SetLevel(4);
    MakePanel();
    Frames(1);
    // The release cancels the first wait, so three seconds later there is still no hint. The ball
    // restart begins a new two-second wait, which 2.1 seconds cover.
    Release();
    Seconds(3.0);
    ASSERT_FALSE(HintShown());
    LevelManager::OnBallRestarted.Raise();
    Seconds(2.1);
    EXPECT_TRUE(HintShown());
}

TEST_F(GamePlayPanelTest, CoinsTextFollowsTheBalance) {
    Saves::SoftCurrency().SetValue(40);
    MakePanel();
    auto* coins = Child("Coins").GetComponent<engine::Label>();
    // The text is right as soon as the panel exists, before any change of the balance is raised.
    EXPECT_EQ(coins->Text(), "40");
    Saves::SoftCurrency().Add(15);
    EXPECT_EQ(coins->Text(), "55");
    panelObject->SetActive(false);
    Saves::SoftCurrency().Add(5);
    EXPECT_EQ(coins->Text(), "55") << "no updates while hidden";
    // Showing the panel again reads the balance anew, which brings in the 5 added while it was
    // hidden: 55 becomes 60.
    panelObject->SetActive(true);
    EXPECT_EQ(coins->Text(), "60");
}

TEST_F(GamePlayPanelTest, NoCoinsTextIsFine) {
    // The label object is still among the children but the panel's field is left unset, so a
    // changing balance must neither crash nor write to the label.
    MakePanel(false);
    Saves::SoftCurrency().Add(10);
    Frames(1);
    EXPECT_EQ(Child("Coins").GetComponent<engine::Label>()->Text(), "");
}

}  // namespace
