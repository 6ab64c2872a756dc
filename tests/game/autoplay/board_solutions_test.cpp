// Every shipped board is won by its recorded solution, replayed headless through the real
// input path; the boards together carry every piece of the game.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/platform/haptics.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/foundation/game_constants.h"
#include "game/gameplay/key_spawner.h"
#include "game/gameplay/lever_controller.h"
#include "game/levels/level.h"
#include "tests/game/autoplay/shipped_boards.h"
#include "tests/support/game_fixture.h"

namespace {

using autoplaytest::ShippedBoard;
using kelvane::BoardReplay;
using Pool = kelvane::LevelManager::ELevelSelectionPool;

// Runs each board as a test case of its own, on top of the game fixture, so a failure names the
// board.
class ShippedBoardSolution : public testing_support::GameTest,
                             public ::testing::WithParamInterface<ShippedBoard> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Console output and haptics are global settings, so TearDown has to put both back for the
        // tests that follow.
        engine::Log::SetConsoleEnabled(false);
        engine::Haptics::UseRecording();
    }
    void TearDown() override {
        // The base cleans up first, while the console is still quiet and the recording backend
        // still in place.
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
};

TEST_P(ShippedBoardSolution, WinsTheBoard) {
    const ShippedBoard& b = GetParam();
    std::string why;
    const auto solution = kelvane::BoardSolution::Load(b.path, why);
    ASSERT_TRUE(solution) << why;
    // Guards against a solution recorded for another board: the key stored in it must be the one
    // derived from this path.
    EXPECT_EQ(solution->board, engine::ContentPath::TemplateKey(b.path));

    kelvane::BoardReplaySetup setup;
    setup.board = b.path;
    setup.pool = b.pool;
    setup.level = b.level;
    BoardReplay replay(setup);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    replay.Schedule(solution->touches);
    // Levers as the ball meets them: on the tutorial levels the first one must play its
    // recorded path to the end.
    bool tutorialPlayed = false;
    // The callback only watches the replay. The flag is never cleared once set, so it does not
    // matter what state the lever is in at the end, and the board is tested first because it may
    // be null.
    const bool won = replay.RunToEnd([&](BoardReplay& r) {
        if (r.Board())
            for (auto* lever :
                 r.Board()->Owner().GetComponentsInChildren<kelvane::LeverController>())
                tutorialPlayed = tutorialPlayed || lever->SecondMarkerPassed();
        return true;
    });
    EXPECT_TRUE(won) << b.path << (replay.Ended() ? " was lost" : " did not end") << " after "
                     << replay.Frame() << " frames";
    EXPECT_TRUE(replay.Released());
    // Both ends of the level range count, and only in the start pool; the same level numbers in
    // other pools carry no such demand.
    const bool tutorialLevel = b.pool == Pool::Start_ST &&
                               b.level >= kelvane::GameConstants::TutorialPart1LevelFrom &&
                               b.level <= kelvane::GameConstants::TutorialPart1LevelTo;
    if (tutorialLevel) {
        EXPECT_TRUE(tutorialPlayed) << b.path << ": the lever tutorial did not run";
    }
}

// A separate type gives the late start test its own suite and so its own list of boards; on the
// base class it would run for the still boards too.
class MovingBoardSolution : public ShippedBoardSolution {};

// A moving board that waited under a menu wins when its schedule starts whole periods
// later (a still board has a period of one frame: its late starts are the phases of the
// physics step, which the solver checks).
TEST_P(MovingBoardSolution, WinsStartedAPeriodLate) {
    const ShippedBoard& b = GetParam();
    std::string why;
    const auto solution = kelvane::BoardSolution::Load(b.path, why);
    ASSERT_TRUE(solution) << why;
    // The period is a divisor below, so zero has to stop the test here.
    ASSERT_GT(solution->period, 0)
        << b.path << ": the board has no period, so a late start cannot be planned";
    kelvane::BoardReplaySetup setup;
    setup.board = b.path;
    setup.pool = b.pool;
    setup.level = b.level;
    setup.warmupFrames = 3;
    setup.createBeforeSteps = true;
    BoardReplay replay(setup);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    const int late = 90;  // frames the board waited past its first touch
    // Rounds 90 up to whole periods, so that the touches meet the moving parts in the same phase
    // as recorded. A period of 40 gives (90 + 39) / 40 = 3 periods, so 120 frames; a period of 90
    // gives exactly 90.
    replay.Schedule(solution->touches,
                    (late + solution->period - 1) / solution->period * solution->period);
    EXPECT_TRUE(replay.RunToEnd()) << b.path;
}

// GoogleTest accepts only unique names made of letters, digits and underscores, so the path is
// turned into such a name.
std::string CaseName(const ::testing::TestParamInfo<ShippedBoard>& info) {
    return autoplaytest::BoardTestName(info.param.path);
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedBoardSolution,
                         ::testing::ValuesIn(autoplaytest::ShippedBoards()), CaseName);
// Parameters are not inherited from the suite above, so this one needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Content, MovingBoardSolution,
                         ::testing::ValuesIn(autoplaytest::MovingShippedBoards()), CaseName);

class ShippedBoards : public testing_support::GameTest {};

// What the shipped boards hold, across all of them.
TEST_F(ShippedBoards, HoldEveryPieceAndEnoughBoards) {
    const auto boards = autoplaytest::ShippedBoards();
    std::set<std::string> types;
    // Index 1 stands for inverse rotation and 0 for normal; both must occur somewhere among the
    // boards.
    bool leverEachWay[2] = {false, false};
    bool spinner = false;
    int start = 0, main = 0, bonus = 0;
    for (const ShippedBoard& b : boards) {
        (b.pool == Pool::Start_ST ? start : b.pool == Pool::Main_ST ? main : bonus)++;
        const kelvane::Level* level = engine::TemplateRef<kelvane::Level>{b.path}.Get();
        // Stops the test, since the level is dereferenced right below.
        ASSERT_NE(level, nullptr) << b.path;
        const engine::SceneObject& root = level->Owner();
        for (const auto* c : root.GetComponentsInChildren<engine::Component>(true))
            types.insert(c->TypeName());
        for (const auto* lever : root.GetComponentsInChildren<kelvane::LeverController>(true))
            leverEachWay[lever->InverseRotation() ? 1 : 0] = true;
        // A hinge counts as a spinner only when its motor is on; one that swings freely does not.
        for (const auto* hinge : root.GetComponentsInChildren<engine::HingeJoint2D>(true))
            spinner = spinner || hinge->UseMotor();
        // Compares two truths, so it fails both for a start or main board without a spawner and
        // for a bonus board with one.
        EXPECT_EQ(root.GetComponentInChildren<kelvane::KeySpawner>(true) != nullptr,
                  b.pool != Pool::Bonus_ST)
            << b.path << ": start and main boards carry a key spawner, bonus boards none";
    }
    // The minimums apply to each pool separately and add up to at least 33 boards.
    EXPECT_GE(start, 6);
    EXPECT_GE(main, 24);
    EXPECT_GE(bonus, 3);
    EXPECT_TRUE(leverEachWay[0] && leverEachWay[1]);
    EXPECT_TRUE(spinner) << "no spinning part";
    for (const char* piece : {"Destroyer", "Zoner", "TeleportObject", "TeleportObjectDelayed",
                              "Trampoline", "Rails", "RotateOnTouch", "KeySpawner"})
        EXPECT_TRUE(types.count(piece)) << "no board uses " << piece;
    // Coins are recognised by their tag.
    bool coin = false;
    // A std::function because the lambda calls itself by name. It checks an object's tag, then
    // goes down through its children, so a coin is found at any depth.
    std::function<void(const engine::SceneObject&)> walk = [&](const engine::SceneObject& o) {
        coin = coin || o.Tag() == "Coin";
        for (const engine::Transform* child : o.GetTransform().Children()) walk(child->Owner());
    };
    for (const ShippedBoard& b : boards)
        walk(engine::TemplateRef<kelvane::Level>{b.path}.Get()->Owner());
    EXPECT_TRUE(coin) << "no board has coins";
}

}  // namespace
