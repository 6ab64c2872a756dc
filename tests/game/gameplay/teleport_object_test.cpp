/*
 * Runs a ball through two linked holes that pass it on by exchanging two balls. While the main
 * ball sinks into one hole, the spare kept by the other rises to match; at half depth the spare is
 * released with the main ball's speed, and at the swap it becomes the main ball while the sunk one
 * becomes the exit's spare. The controller announces the swap through a static event, which the
 * fixture counts. Other tests cover a ball that backs out, repeated writes and the destruction of
 * a hole.
 */
#include "game/gameplay/teleport_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/teleports_controller.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using kelvane::BallObject;
using kelvane::TeleportObject;
using kelvane::TeleportsController;

namespace {

class SeamlessTeleportTest : public gameplay_test::BoardTest {
protected:
    // Puts the board in play and does what the Level does with a fresh ball: initialises
    // the controller with it and releases it.
    void Start(SceneObject* board) {
        root = Play(board);
        controller = root->GetComponent<TeleportsController>();
        a = Get<TeleportObject>(root, "A");
        b = Get<TeleportObject>(root, "B");
        ball = Get<BallObject>(root, "Ball");
        controller->Init(ball, {a, b});
        // Subscribes after Init and before the ball is released, so the count holds only what the
        // test itself brings about and misses no pass.
        TeleportsController::OnOriginalBallChanged.Subscribe([this](BallObject& newBall) {
            ++swaps;
            announced = &newBall;
        });
        ball->SetActive(true);
    }
    // Height in the hole's own space: 0 is the rim and negative values are inside, whichever way
    // the hole faces.
    float HeightIn(const std::string& hole, Vector2 world) {
        return At(root, hole + "/Hole").GetTransform().InverseTransformPoint(world).y;
    }
    // An idle hole has its middle collider on and its mask hidden; during a pass both are the
    // other way round.
    bool MiddleOn(const std::string& hole) { return Get<engine::Collider2D>(root, hole + "/Middle")->Enabled(); }
    bool MaskShown(const std::string& hole) { return At(root, hole + "/Mask").ActiveSelf(); }

    SceneObject* root = nullptr;
    TeleportsController* controller = nullptr;
    TeleportObject* a = nullptr;
    TeleportObject* b = nullptr;
    BallObject* ball = nullptr;
    int swaps = 0;
    BallObject* announced = nullptr;
};

TEST_F(SeamlessTeleportTest, InitParksAFrozenSpareNamedAfterEachHole) {
    Start(Build("teleport_board"));
    for (TeleportObject* hole : {a, b}) {
        BallObject* spare = hole->SpareBall();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->Owner().Name(), "Ball_" + hole->Owner().Name());
        EXPECT_EQ(spare->Owner().GetTransform().Parent(), nullptr) << "at the top level";
        EXPECT_FALSE(spare->Owner().ActiveSelf());
        EXPECT_FALSE(spare->Active());
        // A ball of radius 0.25 with its centre 0.25 below the rim has its top level with the rim,
        // so none of it sticks out.
        EXPECT_NEAR(HeightIn(hole->Owner().Name(), spare->Pos()), -0.25f, 1e-4f) << "just below the rim";
    }
    EXPECT_EQ(a->OriginBall(), ball);
    EXPECT_EQ(controller->OriginalBall(), nullptr) << "nothing announced before a pass";
}

TEST_F(SeamlessTeleportTest, BallDroppedInComesOutOfTheLinkedHoleAndTheBallsSwapOnce) {
    Start(Build("teleport_board"));
    BallObject* spare = b->SpareBall();
    const Vector2 exitUp = b->Owner().GetTransform().Up();

    int followed = 0;
    bool released = false;
    // Stops at the swap, so the checks after the loop see the state of that very frame; 240 frames
    // is the limit if no swap comes.
    for (int f = 0; f < 240 && swaps == 0; ++f) {
        Frames(1);
        const float r = a->GetYSinkingRatio();
        // Until the pass begins the spare's object is inactive and there is nothing to compare.
        if (!spare->Owner().ActiveSelf()) continue;
        if (!spare->Active()) {
            // Before half depth the spare only mirrors the main ball's depth.
            ASSERT_LT(r, 0.5f);
            // The mirror rule holds only once the ball is sinking: at ratio 0 it may still be well
            // above the rim while the spare waits at its lowest place. Later, a ball 0.125 above
            // rim A means a spare 0.125 below rim B.
            if (r > 0.0f) {
                EXPECT_NEAR(HeightIn("B", spare->Pos()), -HeightIn("A", ball->Pos()), 1e-4f);
                ++followed;
            }
            EXPECT_FALSE(MiddleOn("A"));
            EXPECT_FALSE(MiddleOn("B"));
            EXPECT_TRUE(MaskShown("A"));
            EXPECT_TRUE(MaskShown("B"));
        } else if (!released) {
            // Checks only the first frame after the release, since gravity soon changes both
            // velocities and they no longer match.
            released = true;
            EXPECT_GE(r, 0.5f);
            const float speed = ball->Velocity().Magnitude();
            // Rules out a ball at rest, for which the two velocity checks below would pass by
            // comparing zeros.
            ASSERT_GT(speed, 1.0f);
            EXPECT_NEAR(spare->Velocity().x, exitUp.x * speed, 1e-3f);
            EXPECT_NEAR(spare->Velocity().y, exitUp.y * speed, 1e-3f);
            EXPECT_FALSE(spare->ColliderEnabled()) << "the collider waits for the swap";
        }
    }
    EXPECT_GT(followed, 0);
    ASSERT_TRUE(released);
    ASSERT_EQ(swaps, 1);

    EXPECT_EQ(announced, spare);
    EXPECT_EQ(controller->OriginalBall(), spare);
    // Both holes must follow the new main ball, or the next entry would be measured on the ball
    // that has sunk.
    EXPECT_EQ(a->OriginBall(), spare);
    EXPECT_EQ(b->OriginBall(), spare);
    EXPECT_TRUE(spare->ColliderEnabled());
    EXPECT_TRUE(spare->Active());
    EXPECT_EQ(b->SpareBall(), ball) << "the sunk ball is the exit's spare now";
    EXPECT_FALSE(a->Active());
    EXPECT_FALSE(b->Active());
    // The masks are hidden as soon as the balls swap, but the middle colliders are checked only
    // after the 90 frames below, when the risen ball has flown clear.
    EXPECT_FALSE(MaskShown("A"));
    EXPECT_FALSE(MaskShown("B"));

    const Vector2 parked = b->GetBallPosition(1.0f);
    Frames(90);
    EXPECT_EQ(swaps, 1);
    EXPECT_FALSE(ball->Owner().ActiveSelf());
    EXPECT_FALSE(ball->Active());
    EXPECT_NEAR((ball->Pos() - parked).Magnitude(), 0.0f, 1e-4f) << "parked under the exit";
    // Projecting onto the exit's up direction measures the travel out of the hole, whichever way
    // it faces.
    EXPECT_GT(Vector2::Dot(spare->Pos() - b->Owner().GetTransform().Position(), exitUp), 1.0f)
        << "the risen ball flew out";
    EXPECT_TRUE(MiddleOn("A"));
    EXPECT_TRUE(MiddleOn("B"));
}

TEST_F(SeamlessTeleportTest, WritingTheBallAlreadyHeldRaisesNothing) {
    Start(Build("teleport_board"));
    // The controller holds no ball before the first pass, so this first write is a real change and
    // gives the single event. The repeat and the null that follow add none.
    controller->SetOriginalBall(ball);
    controller->SetOriginalBall(ball);
    controller->SetOriginalBall(nullptr);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(announced, ball);
}

// A ball that settles a quarter of its height into a gap narrower than itself, then leaves
// the hole: rolling out sideways, or lifted out above the rim.
enum class EWayOut { Roll, Lift };

class TeleportBackOutTest : public SeamlessTeleportTest,
                            public ::testing::WithParamInterface<EWayOut> {};

TEST_P(TeleportBackOutTest, BallThatDipsAQuarterAndBacksOutLeavesBothHolesIdle) {
    SceneObject* board = Build("teleport_board");
    // Gap edges 0.2165 from the middle: a ball of radius 0.25 rests with its centre 0.125
    // above the rim, a quarter of its height sunk.
    At(board, "FloorLeft").GetTransform().SetPosition({-1.2165f, -0.05f});
    At(board, "FloorRight").GetTransform().SetPosition({1.2165f, -0.05f});
    Start(board);
    BallObject* spare = b->SpareBall();

    Frames(120);
    ASSERT_TRUE(a->Active());
    // The resting centre is 0.125 above the rim, so the lowest point is 0.125 below it, and 0.125
    // of the height 0.5 gives the ratio 0.25. The spare mirrors this with its centre at -0.125.
    EXPECT_NEAR(a->GetYSinkingRatio(), 0.25f, 0.02f);
    EXPECT_NEAR(HeightIn("B", spare->Pos()), -0.125f, 0.01f) << "a quarter risen";
    EXPECT_FALSE(spare->Active());

    Vector2 tracked = spare->Pos();
    if (GetParam() == EWayOut::Roll) {
        ball->SetVelocity({6.0f, 0.0f});
    } else {
        ball->SetPos({0.0f, 1.0f});
        ball->SetVelocity({});
    }
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Looks at the hole before reading the spare, so tracked keeps the position from the
            // last frame in which the hole was active. If the hole goes idle in the first step,
            // the value read before the loop stands.
            if (!a->Active()) return true;
            tracked = spare->Pos();
            return false;
        },
        // One step per frame: the lifted ball leaves the hole in the next step, before the
        // tracking could follow it.
        120, engine::Time::FixedDeltaTime()));

    EXPECT_FALSE(spare->Owner().ActiveSelf());
    EXPECT_FALSE(spare->ColliderEnabled());
    EXPECT_EQ(spare->Pos(), tracked) << "left where the tracking put it";
    if (GetParam() == EWayOut::Lift) {
        // Only the lifted ball leaves without passing through other depths; a rolling one may move
        // the spare further on its way out.
        EXPECT_NEAR(HeightIn("B", spare->Pos()), -0.125f, 0.01f) << "still a quarter risen";
    }
    EXPECT_TRUE(MiddleOn("A"));
    EXPECT_TRUE(MiddleOn("B"));
    EXPECT_FALSE(MaskShown("A"));
    EXPECT_FALSE(MaskShown("B"));
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(swaps, 0);
    EXPECT_EQ(a->OriginBall(), ball);
    EXPECT_TRUE(ball->Active());
    EXPECT_TRUE(ball->Owner().ActiveSelf());

    // The next entry places the spare anew at the main ball's depth from its first step.
    ball->SetPos({0.0f, 1.0f});
    ball->SetVelocity({});
    ASSERT_TRUE(FramesUntil([&] { return a->Active(); }, 120));
    EXPECT_TRUE(spare->Owner().ActiveSelf());
    const float r = a->GetYSinkingRatio();
    // The ratio spans the ball's height of 0.5, starting from the parked place: 0 gives -0.25,
    // 0.25 gives -0.125 and 0.5 puts the spare's centre level with the rim.
    EXPECT_NEAR(HeightIn("B", spare->Pos()), r * 0.5f - 0.25f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TeleportBackOutTest,
                         ::testing::Values(EWayOut::Roll, EWayOut::Lift),
                         [](const auto& info) {
                             return std::string(info.param == EWayOut::Roll ? "Roll" : "Lift");
                         });

TEST_F(SeamlessTeleportTest, DestroyingAHoleDestroysItsSpare) {
    Start(Build("teleport_board"));
    // Takes the handle while the hole still exists. The spare lies at the top level and not under
    // the hole, so it would outlive the hole if the hole did not destroy it too.
    engine::Ref<BallObject> spare(b->SpareBall());
    SceneObject::Destroy(&b->Owner());
    // Destroy takes effect at the end of a frame, so one frame must run before the check.
    Frames(1);
    EXPECT_FALSE(spare);
    EXPECT_TRUE(a->SpareBall() != nullptr);
}

}  // namespace
