#include "game/gameplay/rails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/gameplay/board_fixture.h"

using engine::SceneObject;
using engine::Vector2;
using kelvane::Rails;

namespace {

struct RailCase {
    const char* name;
    Vector2 end;  // the start point is at the origin
    float speed;  // units per second
    float dt;     // frame time, seconds
};

class RailsTurnTest : public gameplay_test::BoardTest,
                      public ::testing::WithParamInterface<RailCase> {};

TEST_P(RailsTurnTest, TurnsAtMostOneFrameStepShortOfEachEnd) {
    const RailCase& c = GetParam();
    SceneObject* root = Build("rail_board");
    At(root, "EndPoint").GetTransform().SetPosition(c.end);
    Get<Rails>(root, "Carriage")->SetSpeed(c.speed);
    Play(root);
    auto* rails = Get<Rails>(root, "Carriage");
    const engine::Transform& carriage = At(root, "Carriage").GetTransform();

    const float length = c.end.Magnitude();
    const Vector2 dir = c.end / length;
    const float step = c.speed * c.dt;
    const float legSeconds = length / c.speed;
    ASSERT_FLOAT_EQ(rails->TrajectoryLength(), length);

    std::vector<int> turnFrames;
    float before = 0.0f;  // progress along the track at the end of the previous frame
    float sign = rails->Sign();
    const int frames = static_cast<int>(std::ceil(3.5f * legSeconds / c.dt));
    for (int f = 1; f <= frames; ++f) {
        Frames(1, c.dt);
        const Vector2 p = carriage.Position();
        const float progress = Vector2::Dot(p, dir);
        ASSERT_NEAR(Vector2::Dot(p, {-dir.y, dir.x}), 0.0f, 1e-4f) << "off the track";
        ASSERT_GE(progress, -1e-4f);
        ASSERT_LE(progress, length + 1e-4f);
        if (rails->Sign() != sign) {
            turnFrames.push_back(f);
            // The turn happens at the last position inside the old leg, within one step of
            // the end, and the new leg takes its first step from there in the same frame.
            const float shortOfEnd = sign > 0 ? length - before : before;
            EXPECT_GT(shortOfEnd, 0.0f) << "frame " << f;
            EXPECT_LE(shortOfEnd, step + 1e-4f) << "frame " << f;
            EXPECT_NEAR(progress, before - sign * step, 1e-4f) << "frame " << f;
            sign = rails->Sign();
        }
        before = progress;
    }
    ASSERT_EQ(turnFrames.size(), 3u) << "out, back and out again";
    // Each leg ends up to one step early, so turn i comes up to i + 1 frames early.
    for (std::size_t i = 0; i < turnFrames.size(); ++i)
        EXPECT_NEAR(turnFrames[i] * c.dt, (i + 1) * legSeconds, (i + 1) * c.dt + 1e-4f)
            << "turn " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, RailsTurnTest,
    ::testing::Values(RailCase{"TwoUnitsAtOnePerSecond", {2, 0}, 1.0f, 1.0f / 60.0f},
                      RailCase{"DiagonalFast", {1.5f, 2}, 2.5f, 1.0f / 60.0f},
                      RailCase{"BackwardsAtThirtyFps", {-3, 1}, 1.0f, 1.0f / 30.0f}),
    [](const auto& info) { return std::string(info.param.name); });

using RailsTest = gameplay_test::BoardTest;

// A track of no length, or a frame longer than a whole leg, turns at most twice per frame
// and never leaves the track, instead of turning for ever within one frame.
TEST_F(RailsTest, TrackShorterThanOneStepStaysOnTheTrack) {
    SceneObject* root = Build("rail_board");
    At(root, "EndPoint").GetTransform().SetPosition({0, 0});
    Play(root);
    Frames(5);
    EXPECT_EQ(At(root, "Carriage").GetTransform().Position(), Vector2(0, 0));

    Clean();
    root = Spawn("rail_board");
    Frames(3, 5.0f);  // each frame covers more than two legs
    const Vector2 p = At(root, "Carriage").GetTransform().Position();
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 2.0f);
    Frames(60);
    EXPECT_GT(At(root, "Carriage").GetTransform().Position().x, 0.0f) << "still moving";
}

// A step that works out to no number at all counts as reaching the end: the carriage goes
// from point to point instead of off the track.
TEST_F(RailsTest, ASpeedThatIsNotANumberKeepsTheCarriageOnThePoints) {
    SceneObject* root = Build("rail_board");
    Get<Rails>(root, "Carriage")->SetSpeed(std::nanf(""));
    Play(root);
    const Vector2 start = At(root, "StartPoint").GetTransform().Position();
    const Vector2 end = At(root, "EndPoint").GetTransform().Position();
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        const Vector2 p = At(root, "Carriage").GetTransform().Position();
        EXPECT_TRUE(p == start || p == end) << "frame " << frame << ": " << p.x << ", " << p.y;
    }
}

TEST_F(RailsTest, ResumesWhereItStoppedWhenEnabledAgain) {
    SceneObject* root = Spawn("rail_board");
    Frames(30);
    auto* rails = Get<Rails>(root, "Carriage");
    const Vector2 stopped = At(root, "Carriage").GetTransform().Position();
    rails->SetEnabled(false);
    Frames(30);
    EXPECT_EQ(At(root, "Carriage").GetTransform().Position(), stopped);
    rails->SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(At(root, "Carriage").GetTransform().Position().x, stopped.x + 0.5f, 0.02f);
}

// Either point destroyed ends the running leg where the carriage is, on the way out (the
// end point) as on the way back (the start point); nothing starts a new one.
TEST_F(RailsTest, APointDestroyedStopsTheCarriageWhereItIs) {
    for (const char* point : {"EndPoint", "StartPoint"}) {
        SCOPED_TRACE(point);
        Clean();
        SceneObject* root = Spawn("rail_board");
        auto* rails = Get<Rails>(root, "Carriage");
        const engine::Transform& carriage = At(root, "Carriage").GetTransform();
        Frames(std::string(point) == "EndPoint" ? 30 : 150);  // out, or on the way back
        ASSERT_EQ(rails->Sign(), std::string(point) == "EndPoint" ? 1.0f : -1.0f);
        SceneObject::DestroyImmediate(&At(root, point));
        const Vector2 stopped = carriage.Position();
        Frames(1);
        EXPECT_EQ(carriage.Position(), stopped);
        rails->DoMoving();
        Frames(30);
        EXPECT_EQ(carriage.Position(), stopped);
        EXPECT_EQ(rails->RunningRoutines(), 0);
    }
}

// Another object dying on the way (the points are then looked at again) leaves the carriage
// where an undisturbed one is, bit for bit, on the way out as on the way back.
TEST_F(RailsTest, AnotherObjectDyingLeavesTheCarriageOnItsWay) {
    for (int before : {20, 140}) {
        SCOPED_TRACE(before);
        Clean();
        SceneObject* root = Spawn("rail_board");
        Frames(before);
        Frames(40);
        const Vector2 undisturbed = At(root, "Carriage").GetTransform().Position();

        Clean();
        root = Spawn("rail_board");
        Frames(before);
        SceneObject::DestroyImmediate(SceneObject::Create("bystander"));
        Frames(1);
        SceneObject::Destroy(SceneObject::Create("bystander"));  // goes at the frame's end
        Frames(39);
        EXPECT_EQ(At(root, "Carriage").GetTransform().Position(), undisturbed);
        EXPECT_EQ(Get<Rails>(root, "Carriage")->RunningRoutines(), 1);
    }
}

}  // namespace
