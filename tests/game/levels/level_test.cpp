/*
 * Plays fixture boards through real physics frames and checks the life of a Level: the ball waits
 * for a touch, takes coins, and reaches the basket or is lost, after which OnLevelEnded reports
 * the result. The Board fixture loads a board with Play, releases its ball with Tap and records
 * every start and end; FramesUntil then runs the game until the awaited state is there. The later
 * groups cover haptics, which touches release the ball, the camera's fit to the board and points
 * placed inside a zone.
 */
#include "game/levels/level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/resource_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/basket.h"
#include "game/gameplay/destroyer.h"
#include "game/gameplay/teleports_controller.h"
#include "game/levels/zoner.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

using kelvane::BallObject;
using kelvane::Level;
using kelvane::Saves;

// In pixels, for the 1080 x 1920 fallback screen.
constexpr engine::Vector2 kScreenMiddle{540, 960};

// A board of the fixtures in play under the level place, with a finger to release its ball
// and a record of the board events.
class Board : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        Level::OnLevelStarted.Subscribe([this] { ++started; });
        Level::OnLevelEnded.Subscribe([this](bool won) {
            ends.push_back(won);
            endTimes.push_back(engine::Time::GetTime());
        });
    }
    // Loads a board of the fixtures as main level `level`, without a key.
    Level* Play(const std::string& board, int level = 8) {
        LoadScene("Place");
        // The load below passes 0, so a key stage of 5 never matches it.
        Profile().SetStageWithKey(5);
        // The only board in the main pool, so the draw cannot pick another.
        Manager().SetPools({}, {{"templates/boards/" + board}}, {});
        Manager().LoadLevel(Pool::Main_ST, level, 0);
        return Manager().CurrentLevel();
    }
    // Press and release fall in different frames, so the game sees each of them in an update of
    // its own.
    void Tap() {
        finger.Down(0, kScreenMiddle);
        Frames(1);
        finger.Up(0, kScreenMiddle);
        Frames(1);
    }
    // Asked for anew each time, because the board or its ball can be replaced during a test. Null
    // without a board, or when the current ball is not a BallObject.
    BallObject* Ball() const {
        Level* level = Manager().CurrentLevel();
        return level ? dynamic_cast<BallObject*>(level->CurrentBall()) : nullptr;
    }

    engine::ScriptedInput finger;
    int started = 0;
    // One handler fills both lists, so the same index means the same ending as long as neither
    // list is cleared alone.
    std::vector<bool> ends;
    std::vector<double> endTimes;
};

TEST_F(Board, TheBallHangsFrozenUntilTheFirstTouchThenFallsOnce) {
    Level* level = Play("drop");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(Ball(), nullptr);
    const engine::Vector2 start = Ball()->Pos();
    Frames(30);
    EXPECT_FALSE(Ball()->Active());
    EXPECT_EQ(Ball()->Pos(), start);
    Tap();
    EXPECT_TRUE(Ball()->Active());
    EXPECT_EQ(started, 1);
    Frames(10);
    EXPECT_LT(Ball()->Pos().y, start.y);
    // The ball is already falling, so a second touch must not start the board again.
    Tap();
    EXPECT_EQ(started, 1);
}

TEST_F(Board, CoinsAreCreditedAtFivePerCoinWhenTheBallReachesTheBasket) {
    Play("drop");
    Tap();
    // Until the ball is in the basket the coins are counted on the board only. Three coins at 5
    // each then make 15.
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentLevel()->CoinsCollected() == 3; }));
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);  // nothing before the basket
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentLevel()->GotIntoBasket(); }));
    EXPECT_EQ(Saves::SoftCurrency().Value(), 15);
    EXPECT_FALSE(Ball()->Owner().ActiveSelf());  // put away, not destroyed
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(Board, TheWinComesDelayAfterWinAfterTheBasketEffectAndNoLossFollows) {
    Level* level = Play("drop");
    auto* basket = level->Owner().GetComponentInChildren<kelvane::Basket>();
    ASSERT_NE(basket, nullptr);
    // Negative means that the basket has not been reached yet.
    double inBasket = -1;
    basket->OnGetIntoBasket.Subscribe(
        [&](engine::SceneObject&) { inBasket = engine::Time::GetTime(); });
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    ASSERT_GE(inBasket, 0.0);
    // The fixture basket's fluid effect plays for 1 s; the win follows 1.4 s after it.
    EXPECT_NEAR(endTimes[0] - inBasket, 1.0 + kelvane::GameConstants::DelayAfterWin, 1.5 / 60.0);
    // The board and its ball go with the next load: still no loss.
    Manager().LoadLevel(Pool::Main_ST, 9, 0);
    Frames(5);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(Board, ASecondStayInTheBasketCreditsNothingAndWinsNothing) {
    Level* level = Play("drop");
    auto* basket = level->Owner().GetComponentInChildren<kelvane::Basket>();
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return level->GotIntoBasket(); }));
    basket->OnGetIntoBasket.Raise(level->Owner());  // something else stayed long enough too
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    // Three seconds at 60 frames per second, longer than the 2.4 seconds from basket to win, so a
    // second win would have shown up by now.
    Frames(180);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(Saves::SoftCurrency().Value(), 15);
}

TEST_F(Board, AHazardEndsTheBoardOneSecondAfterTheHit) {
    Level* level = Play("pit");
    auto* hazard = level->Owner().GetComponentInChildren<kelvane::Destroyer>();
    ASSERT_NE(hazard, nullptr);
    double hit = -1;
    hazard->OnDestroyAction().Subscribe([&] { hit = engine::Time::GetTime(); });
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return hit >= 0; }));
    engine::Ref<BallObject> ball(Ball());
    ASSERT_TRUE(ball);
    // The ball outlives the hit by the delay, with its physics switched off; it is gone once the
    // board has ended.
    EXPECT_FALSE(ball->GetComponent<engine::Rigidbody2D>()->Simulated());  // destroy effect
    EXPECT_TRUE(ends.empty());
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{false});
    // The delay can only run out on a frame, so one and a half frames of 1/60 s are allowed.
    EXPECT_NEAR(endTimes[0] - hit, Level::DestroyBallDelay, 1.5 / 60.0);
    EXPECT_FALSE(ball);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
}

TEST_F(Board, CoinsOfALostBallStillCountWhenTheSameBoardGoesOnWithANewBall) {
    Play("drop_keep");
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return Manager().CurrentLevel()->CoinsCollected() == 3; }));
    // Destroying the ball is the loss here. Its three coins stay with the board and are not
    // credited yet.
    engine::SceneObject::Destroy(&Ball()->Owner());
    Frames(1);
    ASSERT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
    // This board goes on after a loss, so only the ball is put back, frozen until the next touch.
    EXPECT_FALSE(Manager().NeedRestartCurrentLevel());
    Manager().RestartBallOnCurLevel();
    ASSERT_NE(Ball(), nullptr);
    EXPECT_FALSE(Ball()->Active());
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    // Neither 0 nor 30: the coins of the lost ball are credited once, when the second ball
    // arrives.
    EXPECT_EQ(Saves::SoftCurrency().Value(), 15);
}

TEST_F(Board, DestroyingTheBoardTakesItsBallWithoutEndingIt) {
    Play("drop");
    Tap();
    Frames(5);
    engine::Ref<BallObject> ball(Ball());
    ASSERT_TRUE(ball);
    // The ball goes together with its board, and that must not be taken for a lost ball.
    engine::SceneObject::Destroy(&Manager().CurrentLevel()->Owner());
    Frames(2);
    EXPECT_FALSE(ball);
    EXPECT_TRUE(ends.empty());
}

TEST_F(Board, ABallSwappedInByATeleportIsTheOneTheBoardFollows) {
    Level* level = Play("drop");
    engine::Ref<BallObject> first(Ball());
    auto* proto = engine::ResourceStore::LoadComponent<BallObject>("templates/pieces/ball");
    engine::Ref<BallObject> second(engine::Instantiate(proto));
    ASSERT_TRUE(second);
    // Raising the event by hand takes the place of a teleport; from here on the board must follow
    // the second ball.
    kelvane::TeleportsController::OnOriginalBallChanged.Raise(*second);
    EXPECT_EQ(level->CurrentBall(), second.Get());

    engine::SceneObject::Destroy(&first->Owner());  // the parked old ball: no end
    Frames(1);
    EXPECT_TRUE(ends.empty());
    // The ball now followed is destroyed, and this one does end the board.
    engine::SceneObject::Destroy(&second->Owner());
    Frames(1);
    EXPECT_EQ(ends, std::vector<bool>{false});
}

// ---- vibration -------------------------------------------------------------------------

class BoardHaptics : public Board, public ::testing::WithParamInterface<int> {};

TEST_P(BoardHaptics, PatternsPlayOnlyWithVibrationOn) {
    const bool on = GetParam() > 0;
    Saves::VibrationSetting().SetValue(GetParam());
    Play("drop");
    // A key on the fall line.
    Profile().SetStageWithKey(0);
    // Play has turned keys off, so the key stage is put back, a yes is stored for level 8 and the
    // same level is loaded once more.
    Profile().SetLevelWithoutKeyPair({8, true});
    Manager().LoadLevel(Pool::Main_ST, 8, 0);
    Frames(1);
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(Saves::ChestKeys().Value(), 1);
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::HeavyImpact), on ? 1 : 0);
    // Heavy impact must come exactly once, while for medium impact only its presence matters.
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::MediumImpact) > 0, on);

    // Both records are emptied, so the wait and the counts below belong to the second board alone.
    haptics->Clear();
    ends.clear();
    Play("pit");
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::Failure), on ? 1 : 0);
    if (!on) {
        EXPECT_TRUE(haptics->Played().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BoardHaptics, ::testing::Values(0, 1));

// ---- the release touch -----------------------------------------------------------------

struct ReleaseCase {
    kelvane::EPanelType onTop;
    bool overInterface;
    bool released;
};

class ReleaseTouch : public Board, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTouch, OnlyATouchOnTheBoardWithTheGameplayPanelOnTopReleases) {
    const ReleaseCase& c = GetParam();
    LoadScene("Game");
    Frames(1);  // the starter loads level 0
    ASSERT_NE(kelvane::UI::Instance(), nullptr);
    // Opened after the starter has loaded the board, so this panel is on top when the touch comes.
    kelvane::UI::Instance()->Open(static_cast<int>(c.onTop));
    engine::Input::SetPointerOverUIProvider([&](int) { return c.overInterface; });
    ASSERT_NE(Ball(), nullptr);
    Tap();
    EXPECT_EQ(Ball()->Active(), c.released);
    EXPECT_EQ(started, c.released ? 1 : 0);
}

// Each of the first three rows breaks one condition, the panel on top or the touch being off the
// interface; only the last row meets both.
INSTANTIATE_TEST_SUITE_P(
    Levels, ReleaseTouch,
    ::testing::Values(ReleaseCase{kelvane::EPanelType::MainPanel, false, false},
                      ReleaseCase{kelvane::EPanelType::Win, false, false},
                      ReleaseCase{kelvane::EPanelType::GamePlayPanel, true, false},
                      ReleaseCase{kelvane::EPanelType::GamePlayPanel, false, true}));

// ---- camera and zones ------------------------------------------------------------------

struct FitCase {
    int width, height;
    const char* board;
    float orthoSize;
};

class CameraFit : public Board, public ::testing::WithParamInterface<FitCase> {
protected:
    void TearDown() override {
        // The fallback size is shared by all tests, so it is put back for the next one.
        engine::Screen::SetFallbackSize(1080, 1920);
        Board::TearDown();
    }
};

TEST_P(CameraFit, TheBoardWidthFillsTheScreenWidth) {
    const FitCase& c = GetParam();
    // Set before the board is loaded, because the camera is fitted during the load.
    engine::Screen::SetFallbackSize(c.width, c.height);
    int loaded = 0;
    Level::OnLevelLoaded.Subscribe([&] { ++loaded; });
    Play(c.board);
    EXPECT_EQ(loaded, 1);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->OrthographicSize(), c.orthoSize, 1e-3);
    EXPECT_NEAR(camera->HalfWidth() * 2.0f, Manager().CurrentLevel()->LevelWidth(), 1e-3);
}

// Size times width over height gives half the board's width. For "drop", 5.0756 * 1080 / 1920 and
// 6.1858 * 1080 / 2340 both come to 2.855, so a taller screen needs a larger size for the same
// board. For "pit", 4.6667 * 0.75 is 3.5, a board 7 units wide.
INSTANTIATE_TEST_SUITE_P(Levels, CameraFit,
                         ::testing::Values(FitCase{1080, 1920, "drop", 5.0756f},
                                           FitCase{1080, 2340, "drop", 6.1858f},
                                           FitCase{1440, 1920, "pit", 4.6667f}));

TEST_F(Board, AZonedPointKeepsItsPlaceForTheSameLevelIndex) {
    // Searches the current board on each call, since every load makes a new one with its own star.
    auto star = [&] {
        return Manager().CurrentLevel()->Owner().GetTransform().Find("Star")->LocalPosition();
    };
    Play("drop", 8);
    const engine::Vector2 at8 = star();
    // Inside the zone: centred on the zoner at (1, 2), 1.5 x 1.
    EXPECT_GE(at8.x, 0.25f);
    EXPECT_LE(at8.x, 1.75f);
    EXPECT_GE(at8.y, 1.5f);
    EXPECT_LE(at8.y, 2.5f);
    Manager().LoadLevel(Pool::Main_ST, 9, 0);
    const engine::Vector2 at9 = star();
    Manager().LoadLevel(Pool::Main_ST, 8, 0);
    // The place depends on the level number alone: coming back to 8 gives exactly the same point,
    // though level 9 had another in between.
    EXPECT_EQ(star(), at8);
    EXPECT_NE(at9, at8);
}

}  // namespace
}  // namespace levelstest
