#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsWorldTest : public PhysicsTest {};

// The watch sees each step's input with the moves from code applied, and its result before
// any notice goes out; a reset forgets it.
TEST_F(PhysicsWorldTest, StepWatchSeesTheStepBetweenTheMovesAndTheNotices) {
    Rigidbody2D* rb = Rb(Ball({0, 0}, 0.1f));
    SceneObject* zone = Zone({1.0f, 0}, {0.5f, 2.0f});
    physics_test::NoticeLog* log = Listen(zone);
    Steps(1);

    struct Seen {
        float x, vx;
        std::size_t notices;
    };
    std::vector<Seen> before, after;
    auto look = [&](std::vector<Seen>& into) {
        b2Body* b = rb->Body();
        into.push_back({b->GetPosition().x, b->GetLinearVelocity().x, log->entries.size()});
    };
    PhysicsWorld::SetStepWatch([&] { look(before); }, [&] { look(after); });
    const float dt = Time::FixedDeltaTime();
    rb->MovePosition({1.0f, 0});
    Steps(1);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(before[0].x, 0.0f);
    EXPECT_NEAR(before[0].vx, 1.0f / dt, 1e-3f);  // the move is a velocity for the step
    EXPECT_NEAR(after[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(after[0].vx, 1.0f / dt, 1e-3f);  // not yet given back
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);     // the ball had no sideways speed of its own
    // Box2D finds the overlap in the next step; the zone hears of it after the watch.
    Steps(1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].notices, 0u);
    EXPECT_EQ(log->Count("trigger+"), 1);

    World::Reset();
    Ball({0, 0});
    Steps(2);
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(after.size(), 2u);
}

}  // namespace
