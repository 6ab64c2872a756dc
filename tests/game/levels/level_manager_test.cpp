/*
 * Checks how the level manager chooses boards: which pool a level number belongs to, how the
 * cycles shrink with wins and refill, how they are rebuilt after a relaunch, and when a board may
 * show a key. Most tests call LoadLevel in the "Place" scene, where they pick the level
 * themselves, and win through SkipCurrentStage or raise Level::OnLevelEnded by hand. The relaunch
 * tests use the "Game" scene instead, where a starter picks the level from the profile. Keys
 * depend on profile values that have to be set before the board is loaded.
 */
#include "game/levels/level_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/foundation/saves.h"
#include "game/gameplay/key_spawner.h"
#include "game/gameplay/spawn_object_base.h"
#include "game/levels/level.h"
#include "game/levels/level_starter.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

using kelvane::Level;
using kelvane::LevelManager;
using kelvane::Saves;

// ---- pools of level numbers ----------------------------------------------------------

struct PoolCase {
    int level;
    Pool expected;
};

class PoolOfLevel : public LevelsTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(PoolOfLevel, FollowsStartCountAndEveryFifteenth) {
    LoadScene("Place");
    // The expected pools hold only for two start boards.
    ASSERT_EQ(Manager().StartLevelsCount(), 2);
    EXPECT_EQ(Manager().GetLevelSelectionType(GetParam().level), GetParam().expected);
}

// The numbers sit on both sides of each border: 1 and 2 around the start count, 14 to 16 around
// the first bonus level. Level 0 is a multiple of 15 too, yet the start pool goes first.
INSTANTIATE_TEST_SUITE_P(Levels, PoolOfLevel,
                         ::testing::Values(PoolCase{0, Pool::Start_ST}, PoolCase{1, Pool::Start_ST},
                                           PoolCase{2, Pool::Main_ST}, PoolCase{14, Pool::Main_ST},
                                           PoolCase{15, Pool::Bonus_ST},
                                           PoolCase{16, Pool::Main_ST},
                                           PoolCase{30, Pool::Bonus_ST},
                                           PoolCase{45, Pool::Bonus_ST},
                                           PoolCase{46, Pool::Main_ST}));

// ---- seeded draws and cycles ----------------------------------------------------------

class LevelCycles : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        LoadScene("Place");
        Profile().SetStageWithKey(5);  // no key decisions here
    }
    // Loads the main board of the level, then lets the old board go. The first load of a
    // run rebuilds the main cycle from its level: multiples of 4 start with the full cycle.
    std::string LoadMain(int level) {
        Manager().LoadLevel(Pool::Main_ST, level, 0);
        Frames(1);
        return BoardName();
    }
};

// Level 8 is a multiple of the four main boards, so the cycle starts full: 4 boards until the win,
// 3 after it.
TEST_F(LevelCycles, TheSameMainLevelGivesTheSameBoardUntilItIsWon) {
    const std::string first = LoadMain(8);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(LoadMain(8), first);
    Level::OnLevelEnded.Raise(false);  // a loss keeps the board in the cycle
    EXPECT_EQ(LoadMain(8), first);
    EXPECT_EQ(Manager().MainStageListCurrent().size(), 4u);

    Manager().SkipCurrentStage();  // won: the board leaves the cycle
    ASSERT_EQ(Manager().MainStageListCurrent().size(), 3u);
    const auto left = Paths(Manager().MainStageListCurrent());
    // Cuts "Main" off the board's name and keeps its index, so "Main2" is looked up as the path
    // ending in "main_2".
    EXPECT_EQ(std::count(left.begin(), left.end(), "templates/boards/main_" + first.substr(4)), 0);
    // The level number is the same, but the draw is now made from the three boards left.
    EXPECT_NE(LoadMain(8), first);
}

TEST_F(LevelCycles, BoardsAreCreatedUnderTheLevelPlaceWithTheirBall) {
    LoadMain(3);
    Level* level = Manager().CurrentLevel();
    ASSERT_NE(level, nullptr);
    engine::SceneObject* place = engine::SceneObject::Find("LevelPlace");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(level->GetTransform().Parent(), &place->GetTransform());
    ASSERT_NE(level->CurrentBall(), nullptr);
    EXPECT_EQ(level->CurrentBall()->Owner().Name(), "original");
}

TEST_F(LevelCycles, WinningTheWholeCycleLogsOnceAndRefillsIt) {
    engine::LogCapture log;
    std::vector<std::string> won;
    // Level 12 starts with a full cycle, so four wins empty it exactly once. The order of the
    // boards depends on the draw, which is why the names are sorted before they are compared.
    for (int level = 12; level < 16; ++level) {
        won.push_back(LoadMain(level));
        Manager().SkipCurrentStage();
    }
    std::sort(won.begin(), won.end());
    EXPECT_EQ(won, (std::vector<std::string>{"Main0", "Main1", "Main2", "Main3"}));
    // The message says that all levels have been tried and the cycle is loaded anew.
    EXPECT_EQ(log.Count("Все уровни испробованы. Перезагружаем цикл заново"), 1);
    EXPECT_EQ(log.Count("(BONUS)"), 0);
    EXPECT_EQ(Manager().MainStageListCurrent().size(), 4u);
}

TEST_F(LevelCycles, TheEndOfEveryBoardReachesTheStarterEventAfterTheCycle) {
    LoadMain(4);
    std::vector<std::pair<bool, std::size_t>> seen;
    // The size is read inside the handler, which proves the order: 4 boards after a loss, and
    // already 3 when a win is announced.
    LevelManager::LevelEndedAction.Subscribe(
        [&](bool won) { seen.emplace_back(won, Manager().MainStageListCurrent().size()); });
    Level::OnLevelEnded.Raise(false);
    Manager().SkipCurrentStage();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::size_t>>{{false, 4u}, {true, 3u}}));
}

// The skip ends the board as won, and from then on further ends of the same board are ignored: one
// event, one board removed. Loading the next board lets it end again.
TEST_F(LevelCycles, AWonBoardEndsOnceEvenWhenASkipFollowsTheWin) {
    LoadMain(4);
    int ended = 0;
    LevelManager::LevelEndedAction.Subscribe([&](bool) { ++ended; });
    Manager().SkipCurrentStage();
    Level::OnLevelEnded.Raise(true);  // the basket's own win, due a moment later
    Level::OnLevelEnded.Raise(false);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Manager().MainStageListCurrent().size(), 3u);
    LoadMain(5);  // the next board ends again
    Manager().SkipCurrentStage();
    EXPECT_EQ(ended, 2);
    // Level 5 is not the first load of the run, so the cycle is not rebuilt and goes on from 3 to
    // 2.
    EXPECT_EQ(Manager().MainStageListCurrent().size(), 2u);
}

TEST_F(LevelCycles, StartBoardsComeInListOrderAndStayOutOfTheCycles) {
    Manager().LoadLevel(Pool::Start_ST, 0, 0);
    Frames(1);
    EXPECT_EQ(BoardName(), "Start0");
    Manager().SkipCurrentStage();
    Manager().LoadLevel(Pool::Start_ST, 1, 0);
    Frames(1);
    EXPECT_EQ(BoardName(), "Start1");
    Manager().SkipCurrentStage();
    // Two won start boards leave both cycles full, with four main and three bonus boards.
    EXPECT_EQ(Manager().MainStageListCurrent().size(), 4u);
    EXPECT_EQ(Manager().BonusListCurrent().size(), 3u);
}

TEST_F(LevelCycles, ABoardWithoutAKeySpawnerOnItsKeyStageIsReported) {
    // The key stage equals the 0 passed to the load, so the manager looks for a key spawner on a
    // board that has none.
    Profile().SetStageWithKey(0);
    Manager().SetPools({{"templates/boards/seesaw"}}, {}, {});
    engine::LogCapture log;
    Manager().LoadLevel(Pool::Start_ST, 0, 0);
    // The message names the board and asks to make sure that a KeySpawner is on it. The board is
    // loaded all the same.
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Уровень: Seesaw Не получается найти KeySpawner. Убедитесь что он "
                        "присутствует на уровне"),
              1);
    EXPECT_NE(Manager().CurrentLevel(), nullptr);
}

TEST_F(LevelCycles, EmptyPoolsAreReportedInsteadOfLoadingNothingSilently) {
    Manager().SetPools({}, {}, {});
    engine::LogCapture log;
    // One load from each of the three pools, so one error for each.
    Manager().LoadLevel(Pool::Main_ST, 9, 0);
    Manager().LoadLevel(Pool::Bonus_ST, 14, 0);
    Manager().LoadLevel(Pool::Start_ST, 0, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(Manager().CurrentLevel(), nullptr);
    Manager().SkipCurrentStage();  // nothing to remove, nothing breaks
}

// ---- rebuilding the cycles after a relaunch ------------------------------------------

class CyclesAfterRelaunch : public LevelsTest, public ::testing::WithParamInterface<int> {
protected:
    // Plays every level from a fresh profile, winning each board, until the first board of
    // `level` is loaded.
    void PlayUpTo(int level) {
        LoadScene("Game");
        Frames(1);  // the starter loads level 0
        auto* starter = engine::SceneObject::FindObjectOfType<kelvane::LevelStarter>();
        ASSERT_NE(starter, nullptr);
        // A bonus board is played under the level number before it, so the loop takes an extra
        // turn there while the level stays the same.
        while (Profile().Level() < level) {
            Manager().SkipCurrentStage();
            starter->LoadLevel(false);
            Frames(1);
        }
    }
};

TEST_P(CyclesAfterRelaunch, BonusCycleAsPlayLeftItMainCycleWithTheRightCountLeft) {
    const int x = GetParam();
    PlayUpTo(x);
    ASSERT_EQ(Manager().CurLevel(), x);
    // Noted before the relaunch, because the rebuilt bonus cycle must hold the same boards in the
    // same order.
    const auto bonusPlayed = Paths(Manager().BonusListCurrent());

    RelaunchGame();
    engine::LogCapture log;
    LoadScene("Game");
    Frames(1);
    ASSERT_EQ(Manager().CurLevel(), x);
    const int n = Manager().MainLevelsCount();
    // For the main cycle only the count is compared. With four boards, level 31 leaves 4 - 31 % 4
    // = 1, and level 61 leaves 3.
    EXPECT_EQ(static_cast<int>(Manager().MainStageListCurrent().size()), n - x % n);
    EXPECT_EQ(Paths(Manager().BonusListCurrent()), bonusPlayed);
    // Whole rounds of the bonus cycle drop out. With three bonus boards, level 31 has two behind
    // it and removes 2, level 46 has three and removes none, level 61 has four and removes 1.
    const int removed = (x / 15) % Manager().BonusLevelsCount();
    EXPECT_EQ(log.Count("Removed at "), removed);
}

INSTANTIATE_TEST_SUITE_P(Levels, CyclesAfterRelaunch, ::testing::Values(3, 15, 31, 46, 61));

// ---- the key decision ----------------------------------------------------------------

struct KeyCase {
    // Numbers of the levels that already gave a key.
    std::vector<int> keysGot;
    int level;
    // The decision stored for this level: true means that a key is to be shown, although the
    // profile calls the pair LevelWithoutKeyPair.
    bool pairSaysKey;
    bool expectKey;
    int keysHeld = 0;
};

class KeyDecision : public LevelsTest, public ::testing::WithParamInterface<KeyCase> {};

// A spawned key hangs under its spawner, so the children of the spawners are counted. Without a
// board the result is 0.
int KeysOnBoard() {
    Level* level = kelvane::LevelManager::Instance()->CurrentLevel();
    if (!level) return 0;
    int keys = 0;
    for (auto* s : level->Owner().GetComponentsInChildren<kelvane::KeySpawner>())
        keys += s->GetTransform().ChildCount();
    return keys;
}

TEST_P(KeyDecision, NeverTwiceInALevelNorOnceThreeLevelsGaveOrThreeAreHeld) {
    const KeyCase& c = GetParam();
    kelvane::Saves::ChestKeys().SetValue(c.keysHeld);
    LoadScene("Place");
    Profile().SetStageWithKey(0);
    // Set after the key count, since a change of that count can itself edit this list.
    Profile().SetKeysGotLevelList(c.keysGot);
    Profile().SetLevelWithoutKeyPair({c.level, c.pairSaysKey});
    Manager().LoadLevel(Manager().GetLevelSelectionType(c.level), c.level, 0);
    EXPECT_EQ(KeysOnBoard(), c.expectKey ? 1 : 0);
    // The stored decision stays as it was even when another rule withholds the key.
    EXPECT_EQ(Profile().LevelWithoutKeyPair(), std::make_pair(c.level, c.pairSaysKey));
}

// Level 4 in the list blocks a second key on level 4, two other levels leave room for a third key,
// and three levels block it. Level 1 shows that start boards may carry a key too.
INSTANTIATE_TEST_SUITE_P(Levels, KeyDecision,
                         ::testing::Values(KeyCase{{}, 4, true, true}, KeyCase{{}, 4, false, false},
                                           KeyCase{{4}, 4, true, false},
                                           KeyCase{{1, 2}, 4, true, true},
                                           KeyCase{{1, 2, 3}, 4, true, false},
                                           KeyCase{{}, 1, true, true},
                                           // A crash kept the third key but not its level.
                                           KeyCase{{1, 2}, 4, true, false, 3}));

TEST_F(LevelsTest, AKeyDecisionStaysForTheLevelAndIsDrawnAnewForTheNext) {
    LoadScene("Place");
    Profile().SetStageWithKey(0);
    Profile().SetLevelWithoutKeyPair({3, true});
    Manager().LoadLevel(Pool::Main_ST, 3, 0);
    EXPECT_EQ(KeysOnBoard(), 1);
    Frames(1);
    Manager().LoadLevel(Pool::Main_ST, 3, 0);  // reloaded after a loss
    EXPECT_EQ(KeysOnBoard(), 1);
    EXPECT_EQ(Profile().LevelWithoutKeyPair(), std::make_pair(3, true));
    // The stored pair names level 3, so level 4 needs a decision of its own. Its outcome is not
    // fixed here, so only the level number is checked.
    Manager().LoadLevel(Pool::Main_ST, 4, 0);
    EXPECT_EQ(Profile().LevelWithoutKeyPair().first, 4);
}

TEST_F(LevelsTest, TheKeyStageAloneMayShowAKey) {
    LoadScene("Place");
    // The key stage is 1 while the load passes 0, so the stored yes for level 5 shows nothing.
    Profile().SetStageWithKey(1);
    Profile().SetLevelWithoutKeyPair({5, true});
    Manager().LoadLevel(Pool::Main_ST, 5, 0);
    EXPECT_EQ(KeysOnBoard(), 0);
}

TEST_F(LevelsTest, KeyCountChangesRecordTheLevelAndSpendingClearsTheList) {
    LoadScene("Place");
    Manager().LoadLevel(Pool::Main_ST, 6, 0);
    Saves::ChestKeys().SetValue(1);
    Saves::ChestKeys().SetValue(2);
    // Each rise of the count adds the current level, so two keys on level 6 are listed as 6 twice.
    EXPECT_EQ(Profile().KeysGotLevelList(), (std::vector<int>{6, 6}));
    Saves::ChestKeys().SetValue(0);
    EXPECT_TRUE(Profile().KeysGotLevelList().empty());
}

}  // namespace
}  // namespace levelstest
