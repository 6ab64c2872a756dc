// The trampoline, rail, spinner and teleport templates shipped under content/ load, play
// without an error in the log, and work with the shipped ball.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint2d.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/rails.h"
#include "game/gameplay/teleport_object.h"
#include "game/gameplay/teleport_object_delayed.h"
#include "game/gameplay/teleports_controller.h"
#include "game/gameplay/trampoline.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using kelvane::BallObject;

namespace {

// Joins every captured line above Info level, warnings included. Tests compare the result with an
// empty string, so a failure prints the offending lines themselves.
std::string Errors(const engine::LogCapture& log) {
    std::string out;
    for (const auto& l : log.Lines())
        if (l.level != engine::LogLevel::Info) out += l.text + "\n";
    return out;
}

// One row of the table below: the template to load and the check to run on its copy after it has
// played for a while.
struct Shipped {
    const char* path;
    // True when the played copy shows the piece's own behaviour.
    std::function<bool(SceneObject&)> works;
};

class ShippedPieceTest : public gameplay_test::BoardTest,
                         public ::testing::WithParamInterface<Shipped> {};

TEST_P(ShippedPieceTest, LoadsAndPlaysWithoutErrors) {
    // The capture is opened before loading, so messages from loading, instantiating and playing
    // all count.
    engine::LogCapture log;
    ASSERT_NE(engine::ResourceStore::Load(GetParam().path), nullptr);
    SceneObject* copy = engine::InstantiateFromPath(GetParam().path);
    ASSERT_NE(copy, nullptr);
    // 60 frames of 1/60 s, one second of play, enough for the moving pieces to show that they
    // move.
    Frames(60);
    EXPECT_TRUE(GetParam().works(*copy));
    EXPECT_EQ(Errors(log), "");
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ShippedPieceTest,
    ::testing::Values(
        Shipped{"templates/gameplay/trampoline",
                [](SceneObject& o) { return o.GetComponent<kelvane::Trampoline>() != nullptr; }},
        Shipped{"templates/gameplay/rail",
                [](SceneObject& o) {
                    auto* carriage = o.GetTransform().Find("Carriage");
                    // The chain of && stops at the first missing part, so a template without the
                    // carriage or its Rails fails the check instead of crashing it.
                    return carriage && carriage->Owner().GetComponent<kelvane::Rails>() &&
                           carriage->Position().x > -0.5f;  // moved from the start point
                }},
        Shipped{"templates/gameplay/spinner",
                [](SceneObject& o) {
                    auto* blade = o.GetTransform().Find("Blade");
                    auto* hinge = blade ? blade->Owner().GetComponent<engine::HingeJoint2D>() : nullptr;
                    // The angle is taken without its sign, so the motor may turn either way; a
                    // blade that merely sagged a little would stay under the 60 degrees.
                    return hinge && std::fabs(hinge->JointAngle()) > 60.0f;  // the motor turns it
                }},
        Shipped{"templates/gameplay/teleport_hole",
                [](SceneObject& o) { return o.GetComponent<kelvane::TeleportObject>() != nullptr; }},
        Shipped{"templates/gameplay/teleport_pair",
                [](SceneObject& o) {
                    auto* in = o.GetTransform().Find("In")->Owner().GetComponent<kelvane::TeleportObject>();
                    auto* out = o.GetTransform().Find("Out")->Owner().GetComponent<kelvane::TeleportObject>();
                    // The link has to hold in both directions, since a ball may enter either hole.
                    return o.GetComponent<kelvane::TeleportsController>() && in && out &&
                           in->LinkedTeleport() == out && out->LinkedTeleport() == in;
                }},
        Shipped{"templates/gameplay/delayed_teleport_hole",
                [](SceneObject& o) { return o.GetComponent<kelvane::TeleportObjectDelayed>() != nullptr; }},
        Shipped{"templates/gameplay/delayed_teleport_pair",
                [](SceneObject& o) {
                    auto* in = o.GetTransform().Find("In")->Owner().GetComponent<kelvane::TeleportObjectDelayed>();
                    auto* out = o.GetTransform().Find("Out")->Owner().GetComponent<kelvane::TeleportObjectDelayed>();
                    return in && out && in->LinkedTeleport() == out && out->LinkedTeleport() == in;
                }}),
    [](const auto& info) {
        // Turns the path into a test name made of letters only, because googletest restricts the
        // characters a parameter name may use and the names in one suite must differ.
        // "templates/gameplay/teleport_hole" is cut after its last slash to "teleport_hole"; each
        // underscore is dropped and raises the next letter, giving "TeleportHole".
        std::string name = info.param.path;
        name = name.substr(name.rfind('/') + 1);
        std::string out;
        bool up = true;
        for (char ch : name) {
            if (ch == '_') {
                up = true;
                continue;
            }
            // toupper is only defined for values that fit an unsigned char, hence the inner cast.
            out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            up = false;
        }
        return out;
    });

class ShippedBallTest : public gameplay_test::BoardTest {
protected:
    // The shipped ball, released from the point given.
    BallObject* DropBall(Vector2 at) {
        SceneObject* o = engine::InstantiateFromPath("templates/gameplay/ball");
        o->GetTransform().SetPosition(at);
        auto* ball = o->GetComponent<BallObject>();
        // Activated only after it has been positioned, so the fall begins at the given point and
        // not where the template was authored.
        ball->SetActive(true);
        return ball;
    }
};

TEST_F(ShippedBallTest, TrampolineBouncesTheBallHigherThanItFell) {
    engine::LogCapture log;
    engine::InstantiateFromPath("templates/gameplay/trampoline");
    BallObject* ball = DropBall({0.0f, 1.0f});
    float highest = -1.0f;
    bool landed = false;
    // 180 frames are 3 s, time for the fall, the bounce and the rise after it.
    for (int f = 0; f < 180; ++f) {
        Frames(1);
        // Latches once the ball has come below 0.3, and heights count only from then on. The drop
        // height of 1.0 therefore never enters the maximum, and anything above 1.5 must come from
        // the trampoline's kick.
        landed = landed || ball->Pos().y < 0.3f;
        if (landed) highest = std::max(highest, ball->Pos().y);
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(highest, 1.5f) << "kicked above where it was dropped from";
    EXPECT_EQ(Errors(log), "");
}

TEST_F(ShippedBallTest, SeamlessPairCarriesTheBallFromInToOut) {
    engine::LogCapture log;
    SceneObject* pair = engine::InstantiateFromPath("templates/gameplay/teleport_pair");
    auto* in = pair->GetTransform().Find("In")->Owner().GetComponent<kelvane::TeleportObject>();
    auto* out = pair->GetTransform().Find("Out")->Owner().GetComponent<kelvane::TeleportObject>();
    BallObject* ball = DropBall({0.0f, 1.0f});
    // The controller is given the ball and both holes before any frame runs, so they are set up by
    // the time the ball reaches In. The spare ball of Out is read after this call.
    pair->GetComponent<kelvane::TeleportsController>()->Init(ball, {in, out});
    BallObject* spare = out->SpareBall();
    int swaps = 0;
    // The event is static, shared by all controllers; this test has one pair, so every swap
    // counted belongs to it.
    kelvane::TeleportsController::OnOriginalBallChanged.Subscribe([&](BallObject&) { ++swaps; });

    ASSERT_TRUE(FramesUntil([&] { return swaps > 0; }, 180));
    // Half a second more after the first swap: if the ball leaving Out were caught and sent
    // straight back, the count would go past 1.
    Frames(30);
    EXPECT_EQ(swaps, 1);
    const engine::Transform& exit = out->Owner().GetTransform();
    // The dot product is the distance travelled along the exit's own up direction, so the check
    // holds however Out is rotated. From here on the spare is the ball in play, and the original
    // one is switched off.
    EXPECT_GT(Vector2::Dot(spare->Pos() - exit.Position(), exit.Up()), 0.3f) << "came out of Out";
    EXPECT_FALSE(ball->Owner().ActiveSelf()) << "the old ball is parked";
    EXPECT_EQ(Errors(log), "");
}

TEST_F(ShippedBallTest, DelayedPairHoldsTheBallThenSendsItOutSolid) {
    engine::LogCapture log;
    SceneObject* pair = engine::InstantiateFromPath("templates/gameplay/delayed_teleport_pair");
    const engine::Transform& exit = pair->GetTransform().Find("Out")->Owner().GetTransform();
    BallObject* ball = DropBall({0.0f, 1.0f});

    // The ball going inactive is the sign that it has been taken to the exit and is being held
    // there.
    ASSERT_TRUE(FramesUntil([&] { return !ball->Active(); }, 180)) << "frozen at the exit";
    const double arrived = engine::Time::GetTime();
    ASSERT_TRUE(FramesUntil([&] { return ball->Active(); }, 120));
    // The hold lasts 0.6 s, but its start and end are both seen only at frame ends, so one frame
    // of error is allowed.
    EXPECT_NEAR(engine::Time::GetTime() - arrived, 0.6, kFrame + 1e-4);
    // The ball leaves as a trigger and turns solid later, so the test waits for this separately
    // from the release. By then it must be more than 0.2 out along the exit's up direction.
    ASSERT_TRUE(FramesUntil([&] { return !ball->TriggerEnabled(); }, 120)) << "solid again";
    EXPECT_GT(Vector2::Dot(ball->Pos() - exit.Position(), exit.Up()), 0.2f);
    EXPECT_EQ(Errors(log), "");
}

}  // namespace
