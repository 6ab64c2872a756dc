#include "game/gameplay/lever_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/instantiate.h"
#include "engine/content/load_visitor.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/ball_object.h"
#include "game/levels/level.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

using kelvane::BallObject;
using kelvane::Level;
using kelvane::LeverController;

constexpr engine::Vector2 kScreenMiddle{540, 960};

class Levers : public LevelsTest {
protected:
    // A board of the fixtures as the level `level` (its pool by the level number).
    Level* Play(const std::string& board, int level) {
        LoadScene("Place");
        Profile().SetStageWithKey(5);
        Profile().SetLevel(level);
        const engine::TemplateRef<Level> t{"templates/boards/" + board};
        Manager().SetPools({t, t}, {t}, {t});
        Manager().LoadLevel(Manager().GetLevelSelectionType(level), level, 0);
        return Manager().CurrentLevel();
    }
    // A lever of the fixtures on its own, at a rest angle (degrees), on a level past the
    // tutorial. The board of that level goes, so that no touch releases a ball.
    LeverController* MakeLever(float restAngle, bool inverse) {
        Play("drop", 5);
        engine::SceneObject::Destroy(&Manager().CurrentLevel()->Owner());
        Frames(1);
        engine::SceneObject* holder = engine::SceneObject::Create("Holder");
        holder->GetTransform().SetLocalRotation(restAngle);
        const std::string path =
            inverse ? "templates/pieces/lever_inverse" : "templates/pieces/lever";
        return engine::Instantiate(engine::ResourceStore::LoadComponent<LeverController>(path),
                                   &holder->GetTransform(), true);
    }
    LeverController* BoardLever() const {
        return Manager().CurrentLevel()->Owner().GetComponentInChildren<LeverController>();
    }
    BallObject* Ball() const {
        return dynamic_cast<BallObject*>(Manager().CurrentLevel()->CurrentBall());
    }
    void Hold() { finger.Down(0, kScreenMiddle); }
    void Release() { finger.Up(0, kScreenMiddle); }
    void Tap() {
        Hold();
        Frames(1);
        Release();
        Frames(1);
    }
    static float BodyAngle(const LeverController& lever) {
        return lever.GetComponent<engine::Rigidbody2D>()->Rotation();
    }

    engine::ScriptedInput finger;
};

// ---- turning -----------------------------------------------------------------------

struct TurnCase {
    float rest;
    bool inverse;
    float held;  // where a held lever stops
};

class LeverTurn : public Levers, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LeverTurn, HeldItTurnsToItsLimitReleasedItComesBackToRest) {
    const TurnCase& c = GetParam();
    LeverController* lever = MakeLever(c.rest, c.inverse);
    ASSERT_NE(lever, nullptr);
    EXPECT_FALSE(lever->IsTutorial());
    EXPECT_FLOAT_EQ(lever->StartLeverAngle(), std::fmod(c.rest + 360.0f, 360.0f));
    Level::OnLevelStarted.Raise();
    Hold();
    Frames(240);  // 4 s at 10 degrees per second: past the 30-degree limit
    EXPECT_NEAR(lever->CurrentLeverAngle(), c.held, 1e-3);
    EXPECT_NEAR(engine::mathf::DeltaAngle(BodyAngle(*lever), c.held), 0.0f, 0.05f);
    Release();
    Frames(240);
    EXPECT_NEAR(lever->CurrentLeverAngle(), lever->StartLeverAngle(), 1e-3);
    EXPECT_NEAR(engine::mathf::DeltaAngle(BodyAngle(*lever), c.rest), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Gameplay, LeverTurn,
                         ::testing::Values(TurnCase{90, false, 60}, TurnCase{90, true, 120},
                                           TurnCase{-10, false, 320}, TurnCase{10, true, 40}));

TEST_F(Levers, HoldingTurnsByFrameTimeReleasingReturnsByThePhysicsStep) {
    LeverController* lever = MakeLever(90, false);
    Level::OnLevelStarted.Raise();
    Hold();
    Frames(60);
    const float afterHold = lever->CurrentLeverAngle();
    EXPECT_NEAR(afterHold, 80.0f, 0.05f);
    Frames(1);
    EXPECT_NEAR(afterHold - lever->CurrentLeverAngle(), 10.0f / 60.0f, 1e-4);
    Release();
    Frames(2);  // the finger leaves at the start of the first of these frames
    EXPECT_NEAR(lever->CurrentLeverAngle() - (afterHold - 10.0f / 60.0f), 2 * 0.2f, 1e-4);
}

TEST_F(Levers, FieldsReadAgainAfterAwakeMoveTheLimit) {
    LeverController* lever = MakeLever(90, false);
    ASSERT_NE(lever, nullptr);
    const nlohmann::json fields = {{"_maxLeverAngle", 10.0f}};
    engine::ContentError err;
    engine::LoadVisitor reader(fields, nullptr, err);
    lever->Visit(reader);
    ASSERT_TRUE(reader.Finish()) << err.Text();
    Level::OnLevelStarted.Raise();
    Hold();
    Frames(120);  // 2 s at 10 degrees per second: past the 10-degree limit
    EXPECT_NEAR(lever->CurrentLeverAngle(), 80.0f, 1e-3);
}

// Any object dying makes the lever look at its body again: another object's end leaves it
// turning its body, its own body's end leaves it counting its angle with nothing to move.
struct LossCase {
    const char* name;
    bool ownBody;  // the lever's body goes, else another object
};

class LeverLoss : public Levers, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LeverLoss, TheLeverTurnsOnAfterAnObjectDies) {
    const LossCase& c = GetParam();
    LeverController* lever = MakeLever(90, false);
    Level::OnLevelStarted.Raise();
    Hold();
    Frames(30);  // 5 degrees turned
    if (c.ownBody)
        engine::SceneObject::DestroyImmediate(lever->GetComponent<engine::Rigidbody2D>());
    else
        engine::SceneObject::DestroyImmediate(engine::SceneObject::Create("bystander"));
    Frames(240);  // on to the 30-degree limit
    EXPECT_NEAR(lever->CurrentLeverAngle(), 60.0f, 1e-3);
    if (c.ownBody) {
        EXPECT_EQ(lever->GetComponent<engine::Rigidbody2D>(), nullptr);
    } else {
        EXPECT_NEAR(engine::mathf::DeltaAngle(BodyAngle(*lever), 60.0f), 0.0f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gameplay, LeverLoss,
                         ::testing::Values(LossCase{"AnotherObject", false},
                                           LossCase{"ItsOwnBody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StillCase {
    const char* what;
    bool started;
    bool won;
    bool overInterface;
};

class LeverStill : public Levers, public ::testing::WithParamInterface<StillCase> {};

TEST_P(LeverStill, TouchesDoNotMoveIt) {
    const StillCase& c = GetParam();
    LeverController* lever = MakeLever(90, false);
    if (c.started) Level::OnLevelStarted.Raise();
    Hold();
    Frames(30);  // turns only once the level is in play
    const float turned = lever->CurrentLeverAngle();
    EXPECT_EQ(turned < 90.0f, c.started) << c.what;
    if (c.won) Level::OnLevelEnded.Raise(true);
    engine::Input::SetPointerOverUIProvider([&](int) { return c.overInterface; });
    Frames(30);
    EXPECT_FLOAT_EQ(lever->CurrentLeverAngle(), turned) << c.what;
    if (c.overInterface) return;  // a lifted finger is on no interface: the lever returns
    Release();
    Frames(30);
    EXPECT_FLOAT_EQ(lever->CurrentLeverAngle(), turned) << c.what;
    EXPECT_EQ(lever->GetComponent<engine::Rigidbody2D>()->Simulated(), !c.won) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Gameplay, LeverStill,
                         ::testing::Values(StillCase{"before the release", false, false, false},
                                           StillCase{"after a win", true, true, false},
                                           StillCase{"finger on the interface", true, false,
                                                     true}));

TEST_F(Levers, ALossLeavesTheLeverInPlay) {
    LeverController* lever = MakeLever(90, false);
    Level::OnLevelStarted.Raise();
    Level::OnLevelEnded.Raise(false);
    Hold();
    Frames(30);
    EXPECT_LT(lever->CurrentLeverAngle(), 90.0f);
    EXPECT_TRUE(lever->GetComponent<engine::Rigidbody2D>()->Simulated());
}

TEST_F(Levers, ATurningLeverPushesTheBallRestingOnIt) {
    Play("catapult", 5);
    Tap();
    Frames(90);  // the ball lands on the lever's left arm and settles
    BallObject* ball = Ball();
    ASSERT_NE(ball, nullptr);
    const engine::Vector2 rest = ball->Pos();
    ASSERT_NEAR(rest.y, 0.08f + 0.2f, 0.05f);  // on the lever's top face
    Hold();                                    // the arm under the ball swings up
    float highest = rest.y;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        highest = std::max(highest, ball->Pos().y);
    }
    EXPECT_GT(highest, rest.y + 0.3f);
    EXPECT_GT(ball->Velocity().y, 0.5f);
}

// ---- the first tutorial --------------------------------------------------------------

class LeverTutorial : public Levers, public ::testing::WithParamInterface<int> {};

TEST_P(LeverTutorial, RunsOnTheFirstThreeLevelsOnly) {
    const int level = GetParam();
    const bool tutorial = level <= 2;
    Play("seesaw", level);
    LeverController* lever = BoardLever();
    ASSERT_NE(lever, nullptr);
    EXPECT_EQ(lever->IsTutorial(), tutorial);
    Tap();
    Hold();  // while the ball falls
    Frames(6);
    EXPECT_EQ(lever->CurrentLeverAngle() < 0.0f || lever->CurrentLeverAngle() > 350.0f, !tutorial);
    if (!tutorial) {
        Frames(120);
        EXPECT_EQ(engine::SceneObject::Find("Trajectory"), nullptr);
        return;
    }
    Release();
    // The ball lands and follows the recorded path to the first marker, then waits.
    ASSERT_TRUE(FramesUntil([&] { return lever->FirstMarkerPassed(); }, 180));
    BallObject* ball = Ball();
    EXPECT_NEAR(ball->Pos().x, -0.4f, 0.06f);
    EXPECT_NEAR(ball->Pos().y, 0.35f, 0.02f);
    EXPECT_FALSE(ball->GetComponent<engine::Rigidbody2D>()->Simulated());
    EXPECT_NE(lever->TrajectoryInstance(), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Trajectory"), nullptr);
    const engine::Vector2 waiting = ball->Pos();
    Frames(60);
    EXPECT_EQ(ball->Pos(), waiting);
    EXPECT_EQ(lever->CurrentLeverAngle(), lever->StartLeverAngle());

    // The touch turns the lever and sends the ball along the rest of the path.
    Hold();
    Frames(1);
    EXPECT_FALSE(lever->IsTutorial());
    EXPECT_LT(engine::mathf::DeltaAngle(0.0f, lever->CurrentLeverAngle()), 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return lever->SecondMarkerPassed(); }, 60));
    EXPECT_NEAR(ball->Pos().x, 0.6f, 0.1f);
    EXPECT_NEAR(ball->Pos().y, 0.9f, 0.05f);
    EXPECT_TRUE(ball->GetComponent<engine::Rigidbody2D>()->Simulated());
    Frames(1);
    EXPECT_EQ(lever->TrajectoryInstance(), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("Trajectory"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gameplay, LeverTutorial, ::testing::Values(0, 1, 2, 3));

TEST_F(Levers, TheHintGoesWithItsLever) {
    Play("seesaw", 0);
    Tap();
    ASSERT_TRUE(FramesUntil([&] { return BoardLever()->FirstMarkerPassed(); }, 180));
    ASSERT_NE(engine::SceneObject::Find("Trajectory"), nullptr);
    Manager().LoadLevel(Pool::Start_ST, 0, 0);
    Frames(1);
    EXPECT_EQ(engine::SceneObject::Find("Trajectory"), nullptr);
}

}  // namespace
}  // namespace levelstest
