/*
 * Plays a ball through a hole whose exit freezes it for a set delay and then sends it out along
 * the exit's own up direction. The ball is a trigger from its fall until it is clear of the exit's
 * rim, and an error is logged if it fails to get clear in time. Each test edits the built board
 * first, then calls Start, which puts it in play and releases the ball. Progress is read from the
 * ball's position, its active and trigger state, and the captured log.
 */
#include "game/gameplay/teleport_object_delayed.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/gameplay/ball_object.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using kelvane::BallObject;
using kelvane::TeleportObjectDelayed;

namespace {

constexpr const char* kStuck = "Похоже засосало :)";

class DelayedTeleportTest : public gameplay_test::BoardTest {
protected:
    // Releases the ball last, once the board is in play and the pointers the tests poll are set.
    // Delays and positions on the board are changed before this call.
    void Start(SceneObject* board) {
        root = Play(board);
        ball = Get<BallObject>(root, "Ball");
        exit = Get<TeleportObjectDelayed>(root, "L");
        ball->SetActive(true);
    }
    Vector2 Spawn() { return At(root, "L/Spawn").GetTransform().Position(); }
    bool AtSpawn() { return (ball->Pos() - Spawn()).Magnitude() < 1e-4f; }
    // Measures in the hole's own space, so that "up" means out of the exit however the exit is
    // turned.
    float HeightInExit(Vector2 world) {
        return At(root, "L/Hole").GetTransform().InverseTransformPoint(world).y;
    }
    int StuckLines() const {
        int n = 0;
        // Each comparison adds 0 or 1, so a line with the same text at another level does not
        // count.
        for (const auto& l : log.Lines()) n += l.text == kStuck && l.level == engine::LogLevel::Error;
        return n;
    }

    engine::LogCapture log;
    SceneObject* root = nullptr;
    BallObject* ball = nullptr;
    TeleportObjectDelayed* exit = nullptr;
};

class DelayedReleaseTest : public DelayedTeleportTest,
                           public ::testing::WithParamInterface<float> {};

TEST_P(DelayedReleaseTest, ReleasesTheBallOutOfTheExitAfterTheDelay) {
    const float delay = GetParam();
    SceneObject* board = Build("delayed_board");
    board->GetTransform().Find("L")->Owner().GetComponent<TeleportObjectDelayed>()->SetDelay(delay);
    Start(board);
    const Vector2 exitUp = At(root, "L/Hole").GetTransform().Up();

    ASSERT_TRUE(FramesUntil([&] { return AtSpawn(); }, 120)) << "the ball reaches the exit";
    const double arrived = engine::Time::GetTime();
    EXPECT_TRUE(ball->TriggerEnabled()) << "it fell through the board as a trigger";
    float speed = 0.0f;
    // With no delay there is no frozen phase to look at: the ball must already be active in the
    // frame in which it arrives.
    if (delay > 0.0f) {
        EXPECT_FALSE(ball->Active()) << "frozen at the spawn point";
        EXPECT_TRUE(At(root, "L/Mask").ActiveSelf());
        speed = ball->Velocity().Magnitude();  // a frozen body keeps its velocity
        EXPECT_GT(speed, 4.0f);
        ASSERT_TRUE(FramesUntil([&] { return ball->Active(); }, 200));
        EXPECT_TRUE(AtSpawn()) << "released from the spawn point";
    }
    ASSERT_TRUE(ball->Active());
    const double waited = engine::Time::GetTime() - arrived;
    EXPECT_GE(waited, delay - 1e-4);
    // Arrival and release are both seen only at frame ends, so the measured wait may run up to one
    // frame over the delay.
    EXPECT_LE(waited, delay + kFrame + 1e-4);
    if (delay > 0.0f) {
        EXPECT_NEAR(ball->Velocity().Magnitude(), speed, 1e-4f);
    }
    // The dot product of two unit vectors is 1 only when they point the same way, so the ball
    // leaves straight out whatever its direction on entry.
    EXPECT_NEAR(Vector2::Dot(ball->Velocity().Normalized(), exitUp), 1.0f, 1e-5f);

    ASSERT_TRUE(FramesUntil([&] { return !ball->TriggerEnabled(); }, 60)) << "solid again";
    // With 0.25 taken off for the ball's lower edge, more than 0.1 must remain, so the centre is
    // over 0.35 above the rim when the ball turns solid.
    EXPECT_GT(HeightInExit(ball->Pos()) - 0.25f, 0.1f) << "only once clear of the rim";
    EXPECT_TRUE(ball->ColliderEnabled());
    // Outlasts the 125 frames within which the stuck ball of the next test is reported, so a
    // report wrongly left pending would show.
    Frames(150);
    EXPECT_EQ(StuckLines(), 0);
    EXPECT_EQ(root->GetTransform().Find("Ball")->Owner().GetComponent<BallObject>(), ball)
        << "the same ball throughout";
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedReleaseTest, ::testing::Values(0.0f, 0.25f, 1.0f),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so 0.25
                             // becomes "Ms250" instead of a name with a dot.
                             return "Ms" + std::to_string(static_cast<int>(info.param * 1000));
                         });

// An exit that faces up, with its spawn point so deep that the ball's speed cannot lift it
// clear of the rim before gravity turns it back.
TEST_F(DelayedTeleportTest, BallThatCannotClearTheExitWithinTwoSecondsIsReported) {
    SceneObject* board = Build("delayed_board");
    engine::Transform* l = board->GetTransform().Find("L");
    l->SetLocalRotation(0.0f);
    l->Find("Spawn")->SetLocalPosition({0.0f, -2.0f});
    l->Owner().GetComponent<TeleportObjectDelayed>()->SetDelay(0.25f);
    Start(board);

    ASSERT_TRUE(FramesUntil([&] { return AtSpawn(); }, 120));
    ASSERT_TRUE(FramesUntil([&] { return ball->Active(); }, 60));
    // The counts of 110 and 125 frames after the release lie on either side of the two-second
    // mark, so the report must fall within the 15 frames between them.
    Frames(110);
    EXPECT_EQ(StuckLines(), 0) << "not before 2 s";
    Frames(15);
    EXPECT_EQ(StuckLines(), 1);
    Frames(120);
    EXPECT_EQ(StuckLines(), 1) << "reported once";
    EXPECT_TRUE(ball->TriggerEnabled()) << "nothing else changes";
    EXPECT_TRUE(ball->Active());
}

TEST_F(DelayedTeleportTest, BallLeavingTheHoleSidewaysIsSolidAgainAndStays) {
    SceneObject* board = Build("delayed_board");
    board->GetTransform().Find("Ball")->SetLocalPosition({-0.6f, 0.36f});
    Start(board);
    ball->SetVelocity({8.0f, -0.2f});

    bool wasTrigger = false;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Remembers that the ball was a trigger at some point, because it is solid again by
            // the time it has passed x = 1.
            wasTrigger = wasTrigger || ball->TriggerEnabled();
            return ball->Pos().x > 1.0f;
        },
        60));
    EXPECT_TRUE(wasTrigger) << "it fell into the hole";
    EXPECT_FALSE(ball->TriggerEnabled());
    EXPECT_FALSE(At(root, "S/Mask").ActiveSelf());
    // Leaves time for a teleport that was begun at the hole and not called off to move the ball.
    Frames(60);
    EXPECT_TRUE(ball->Active());
    EXPECT_GT((ball->Pos() - Spawn()).Magnitude(), 1.0f) << "not teleported";
    EXPECT_FALSE(ball->TriggerEnabled());
}

}  // namespace
