/*
 * Runs the whole game scene and follows the starter from board to board, together with the theme
 * behind the board and the profile on disk. SkipCurrentStage wins the board and already moves the
 * profile on to what comes next; LoadNextLevel then loads what the profile names, and a frame is
 * run before the result is read. Profile values for a chosen level therefore have to be set before
 * the starter's first frame or before LoadNextLevel.
 */
#include "game/levels/level_starter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/profile.h"
#include "game/gameplay/spawn_object_base.h"
#include "game/levels/level.h"
#include "game/levels/theme_controller.h"
#include "game/levels/theme_item.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

using kelvane::EPanelType;
using kelvane::Level;
using kelvane::LevelStarter;
using kelvane::ThemeController;

class Starter : public LevelsTest {
protected:
    // Starts the game scene: the starter loads the profile's level in its first frame.
    void StartGame() {
        LoadScene("Game");
        Frames(1);
        // Looked up on each start, because both objects belong to the scene just loaded.
        starter = engine::SceneObject::FindObjectOfType<LevelStarter>();
        themes = engine::SceneObject::FindObjectOfType<ThemeController>();
        ASSERT_NE(starter, nullptr);
        ASSERT_NE(themes, nullptr);
    }
    // Wins the current board and takes the win panel's next-level button.
    void WinAndGoOn() {
        Manager().SkipCurrentStage();
        starter->LoadNextLevel();
        Frames(1);
    }
    static int CurrentPanel() { return kelvane::UI::Instance()->CurrentPanelId(); }

    LevelStarter* starter = nullptr;
    ThemeController* themes = nullptr;
};

TEST_F(Starter, AFirstLaunchPlaysTheFirstStartBoardUnderANewTheme) {
    // A fresh profile holds -1, which the first start has to replace with stage 0.
    ASSERT_EQ(Profile().StageWithKey(), -1);
    StartGame();
    EXPECT_EQ(Profile().StageWithKey(), 0);
    EXPECT_EQ(Manager().CurSelectionType(), Pool::Start_ST);
    EXPECT_EQ(Manager().CurLevel(), 0);
    EXPECT_EQ(BoardName(), "Start0");
    ASSERT_NE(themes->CurrentTheme(), nullptr);
    EXPECT_TRUE(themes->SavedThemeExists());
    EXPECT_FALSE(Profile().ThemeData().IsBonus());
}

TEST_F(Starter, ARelaunchShowsTheSavedTheme) {
    StartGame();
    // A copy, so the comparison after the relaunch is made with the theme as it was before it.
    const kelvane::ThemeData saved = Profile().ThemeData();
    const std::string backdrop = themes->CurrentTheme()->Owner().Name();
    RelaunchGame();
    StartGame();
    EXPECT_EQ(Profile().ThemeData(), saved);
    EXPECT_EQ(themes->CurrentTheme()->Owner().Name(), backdrop);
    EXPECT_EQ(themes->CurThemeIndex(), -1);  // a restore does not count as a draw
}

TEST_F(Starter, BonusBoardsComeBeforeEveryFifteenthLevelUnderTheLevelBefore) {
    StartGame();
    std::vector<std::pair<Pool, int>> played{{Manager().CurSelectionType(), Manager().CurLevel()}};
    while (Profile().Level() < 31) {
        // True while main board 14 or 29 is played: the next number is a multiple of 15, so the
        // bonus board comes next. Under the bonus board itself the level is still 14 or 29, and
        // the second condition keeps it from counting again.
        const bool bonusNext =
            Manager().GetLevelSelectionType(Profile().Level() + 1) == Pool::Bonus_ST &&
            Manager().CurSelectionType() != Pool::Bonus_ST;
        Manager().SkipCurrentStage();
        EXPECT_EQ(CurrentPanel(), static_cast<int>(EPanelType::Win));
        if (bonusNext) {
            EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Bonus_ST));
        }
        // The win screen asks whether the level just won was the bonus board.
        EXPECT_EQ(Manager().IsPrevLevelBonus(), played.back().first == Pool::Bonus_ST);
        starter->LoadNextLevel();
        Frames(1);
        played.emplace_back(Manager().CurSelectionType(), Manager().CurLevel());
    }
    std::vector<std::pair<Pool, int>> expected;
    for (int level = 0; level <= 31; ++level) {
        // A level that is a multiple of 15 is played as an ordinary one: its bonus board came
        // before it, under the level number before.
        Pool pool = Manager().GetLevelSelectionType(level);
        if (pool == Pool::Bonus_ST) pool = Pool::Main_ST;
        expected.emplace_back(pool, level);
        // For level 14 the sum is 15, so the list runs main 14, bonus 14, main 15. The same
        // happens at 29.
        if ((level + 1) % 15 == 0) expected.emplace_back(Pool::Bonus_ST, level);
    }
    EXPECT_EQ(played, expected);
}

struct LossCase {
    const char* board;
    // True when a loss replaces the whole board, false when the same board goes on with a new
    // ball.
    bool reloads;
};

class StarterLoss : public Starter, public ::testing::WithParamInterface<LossCase> {};

TEST_P(StarterLoss, ALossReloadsOrRespawnsAsTheBoardSaysAndKeepsTheTheme) {
    StartGame();
    // With a single board in the main pool the draw has only one possible result.
    Manager().SetPools({}, {{std::string("templates/boards/") + GetParam().board}}, {});
    Profile().SetLevel(8);
    Profile().SetLevelManagerSelection(static_cast<int>(Pool::Main_ST));
    starter->LoadNextLevel();  // a new level number: a new theme
    Frames(1);
    // These references go empty when their object is destroyed, which tells a replaced board or
    // theme from one that stayed.
    engine::Ref<Level> board(Manager().CurrentLevel());
    engine::Ref<kelvane::ThemeItem> theme(themes->CurrentTheme());
    const kelvane::ThemeData themeData = Profile().ThemeData();
    ASSERT_TRUE(board);
    engine::Ref<kelvane::SpawnObjectBase> ball(board->CurrentBall());
    int restarted = 0;
    kelvane::LevelManager::OnBallRestarted.Subscribe([&] { ++restarted; });

    // Losing its ball is what ends the board as lost.
    engine::SceneObject::Destroy(&ball->Owner());
    Frames(2);
    ASSERT_NE(Manager().CurrentLevel(), nullptr);
    // A reload destroys the old board and puts another in its place; otherwise the current board
    // must be the very same object.
    EXPECT_EQ(board.Get() == nullptr, GetParam().reloads);
    EXPECT_EQ(Manager().CurrentLevel() != board.Raw(), GetParam().reloads);
    EXPECT_EQ(BoardName(),
              std::string(GetParam().board == std::string("drop") ? "Drop" : "DropKeep"));
    EXPECT_NE(Manager().CurrentLevel()->CurrentBall(), nullptr);
    // The ball event belongs to the board that is kept; a reload does not raise it.
    EXPECT_EQ(restarted, GetParam().reloads ? 0 : 1);
    EXPECT_EQ(Profile().Level(), 8);
    EXPECT_TRUE(theme);
    // The level number has not changed, so the theme object and the saved theme data both stay,
    // even across a reload.
    EXPECT_EQ(themes->CurrentTheme(), theme.Get());
    EXPECT_EQ(Profile().ThemeData(), themeData);
}

INSTANTIATE_TEST_SUITE_P(Levels, StarterLoss,
                         ::testing::Values(LossCase{"drop", true}, LossCase{"drop_keep", false}));

TEST_F(Starter, TheThemeChangesWithTheLevelNumberAndBeforeABonusBoard) {
    Profile().SetLevel(12);
    Profile().SetLevelManagerSelection(static_cast<int>(Pool::Main_ST));
    StartGame();
    std::vector<kelvane::ThemeData> seen{Profile().ThemeData()};
    for (int i = 0; i < 4; ++i) {  // 12 -> 13 -> 14 -> bonus under 14 -> 15
        engine::Ref<kelvane::ThemeItem> before(themes->CurrentTheme());
        WinAndGoOn();
        // WinAndGoOn has run one frame; after this second one the old theme must be gone.
        Frames(1);
        EXPECT_FALSE(before) << "step " << i;
        const kelvane::ThemeData now = Profile().ThemeData();
        // Theme and colour must both differ from the step before; a change of only one is not
        // enough.
        EXPECT_NE(now.ThemeIndex(), seen.back().ThemeIndex()) << "step " << i;
        EXPECT_NE(now.ThemeColorIndex(), seen.back().ThemeColorIndex()) << "step " << i;
        EXPECT_EQ(now.IsBonus(), Manager().CurSelectionType() == Pool::Bonus_ST) << "step " << i;
        seen.push_back(now);
    }
    // Entry 0 is the start at level 12, so entry 3 is the bonus board under 14.
    EXPECT_TRUE(seen[3].IsBonus());
    EXPECT_EQ(Profile().Level(), 15);
}

TEST_F(Starter, EveryWonBoardIsOnDiskBeforeTheWinPanelIsLeft) {
    Profile().SetLevel(13);
    Profile().SetLevelManagerSelection(static_cast<int>(Pool::Main_ST));
    StartGame();
    for (int i = 0; i < 3; ++i) {  // 13 -> 14 -> bonus under 14 -> 15
        // The win alone must store the next level, pool and stage: the disk is read while the win
        // panel is still open and before LoadNextLevel runs.
        Manager().SkipCurrentStage();
        ASSERT_EQ(CurrentPanel(), static_cast<int>(EPanelType::Win)) << "step " << i;
        // What a crash would leave once the flush handed over has reached the disk.
        ASSERT_TRUE(engine::PrefsStore::WaitForWrites());
        const nlohmann::json disk =
            nlohmann::json::parse(testing_support::TempFolder::ReadFile(data.File("prefs.json")));
        kelvane::ProfileData stored;
        ASSERT_TRUE(disk.contains("Kelvane_ProfileData")) << "step " << i;
        // The profile is a JSON text kept as a string inside the JSON of the prefs, so it is
        // parsed in a second step.
        ASSERT_TRUE(
            engine::JsonRecord::FromJson(disk["Kelvane_ProfileData"].get<std::string>(), stored));
        EXPECT_EQ(stored.Level(), Profile().Level()) << "step " << i;
        EXPECT_EQ(stored.LevelManagerSelection(), Profile().LevelManagerSelection())
            << "step " << i;
        EXPECT_EQ(stored.Stage(), Profile().Stage()) << "step " << i;
        starter->LoadNextLevel();
        Frames(1);
    }
    EXPECT_EQ(Profile().Level(), 15);
}

TEST_F(Starter, ABoardOfTheSceneItselfIsPlayedAsACopy) {
    LoadScene("SceneBoard");
    // Set between loading the scene and its first frame, because the starter reads the level in
    // that frame.
    Profile().SetLevel(6);
    Frames(1);
    Level* original = nullptr;
    engine::World::ForEachObject([&](engine::SceneObject& o) {
        // The played copy is active, so the inactive flag singles out the original.
        if (o.Name() == "OwnBoard" && o.GetComponent<Level>() && !o.ActiveSelf())
            original = o.GetComponent<Level>();
    });
    ASSERT_NE(original, nullptr);  // deactivated again once copied
    Level* played = Manager().CurrentLevel();
    ASSERT_NE(played, nullptr);
    EXPECT_NE(played, original);
    EXPECT_TRUE(played->Owner().ActiveInHierarchy());
    EXPECT_EQ(Manager().CurLevel(), 6);
    // A board copied from the scene has no template behind it.
    EXPECT_FALSE(Manager().CurrentTemplate());
    starter = engine::SceneObject::FindObjectOfType<LevelStarter>();
    ASSERT_NE(starter, nullptr);
    starter->LoadNextLevel();  // later loads take the scene's board again
    Frames(1);
    EXPECT_NE(Manager().CurrentLevel(), played);
    EXPECT_NE(Manager().CurrentLevel(), nullptr);
}

TEST_F(Starter, ADeveloperBonusBoardLeavesTheProfileAlone) {
    StartGame();
    Manager().LoadRandomBonusLevel();
    Frames(1);
    // Searching backwards from position 0 can match only at the start of the name, so every bonus
    // board passes, whichever was drawn.
    EXPECT_EQ(BoardName().rfind("Bonus", 0), 0u);
    // The profile must still name the start board at level 0, so the next regular load is not
    // affected.
    EXPECT_EQ(Profile().Level(), 0);
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Start_ST));
}

}  // namespace
}  // namespace levelstest
