#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class Rigidbody2DTest : public PhysicsTest {};

TEST_F(Rigidbody2DTest, BallFallsUnderGravityThroughTheFrameLoop) {
    SceneObject* ball = Ball({0, 10});
    Frames(60);  // one second: fifty fixed steps
    EXPECT_EQ(PhysicsWorld::StepCount(), 50);
    // Free fall: y = y0 - g t^2 / 2; the solver's semi-implicit Euler leads by g h t / 2.
    const float analytic = 10.0f - 0.5f * 9.81f;
    EXPECT_NEAR(ball->GetTransform().Position().y, analytic, 0.12f);
    EXPECT_LT(ball->GetTransform().Position().y, analytic);
    EXPECT_NEAR(Rb(ball)->Velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
}

TEST_F(Rigidbody2DTest, ImpulseChangesVelocityByImpulseOverMass) {
    SceneObject* ball = Ball({0, 0}, 0.5f);
    Rigidbody2D* rb = Rb(ball);
    rb->SetGravityScale(0.0f);
    EXPECT_NEAR(rb->Mass(), kPi * 0.25f, 1e-4f);  // density 1 times the disc's area
    rb->SetMass(1.0f);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    rb->AddForce({0, 1}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-5f);
    rb->SetMass(2.0f);
    rb->AddForce({0, 1}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 1.5f, 1e-5f);
    rb->SetMass(0.0f);  // back to the densities
    EXPECT_NEAR(rb->Mass(), kPi * 0.25f, 1e-4f);
}

TEST_F(Rigidbody2DTest, NotSimulatedBodyHangsAndKeepsItsVelocityForLater) {
    SceneObject* ball = Ball({0, 5});
    Rigidbody2D* rb = Rb(ball);
    rb->SetSimulated(false);
    rb->AddForce({0, 50}, ForceMode2D::Impulse);  // ignored while out of the simulation
    Frames(30);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, 5.0f);
    ball->GetTransform().SetPosition({3, 7});  // placed by hand while frozen
    rb->SetVelocity({2, 0});
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 3.04f, 1e-4f);
    EXPECT_LT(ball->GetTransform().Position().y, 7.0f);
}

TEST_F(Rigidbody2DTest, ColliderBeforeBodyOnTheObjectStillMovesWithIt) {
    auto* o = SceneObject::Create("Late");
    o->SetActive(false);
    o->GetTransform().SetPosition({0, 5});
    o->AddComponent<CircleCollider2D>();
    o->AddComponent<Rigidbody2D>();
    o->SetActive(true);
    Frames(30);
    EXPECT_LT(o->GetTransform().Position().y, 4.0f);
    EXPECT_EQ(o->GetComponent<CircleCollider2D>()->AttachedRigidbody(), Rb(o));
}

TEST_F(Rigidbody2DTest, BodyAddedLaterTakesOverTheStaticColliderAndItsChildren) {
    auto* o = SceneObject::Create("Crate");
    o->GetTransform().SetPosition({0, 5});
    o->AddComponent<BoxCollider2D>();
    auto* child = SceneObject::Create("Lid", &o->GetTransform());
    child->GetTransform().SetLocalPosition({0, 0.75f});
    child->AddComponent<BoxCollider2D>()->SetSize({1, 0.5f});
    Frames(10);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 5.0f);
    Rigidbody2D* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_GT(rb->Mass(), 1.4f);  // both boxes: 1 + 0.5 at density 1
    Frames(30);
    EXPECT_LT(o->GetTransform().Position().y, 4.0f);
    EXPECT_NEAR(child->GetTransform().Position().y - o->GetTransform().Position().y, 0.75f, 1e-4f);
    // Nothing is left behind at the old place.
    EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 5}), nullptr);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionArrivesExactlyAndPushes) {
    auto* pusher = Box({0, 0.25f}, {0.5f, 0.5f}, 0.0f, "Pusher");
    Rigidbody2D* rb = pusher->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    Box({0, -0.5f}, {20, 1}, 0.0f, "Floor");
    SceneObject* ball = Ball({1.0f, 0.25f});
    Steps(20);
    const float start = ball->GetTransform().Position().x;
    for (int i = 1; i <= 40; ++i) {
        rb->MovePosition({0.05f * static_cast<float>(i), 0.25f});
        Steps(1);
        EXPECT_NEAR(pusher->GetTransform().Position().x, 0.05f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);  // the move lasts one step
    EXPECT_GT(ball->GetTransform().Position().x, start + 0.9f);
    EXPECT_GT(ball->GetTransform().Position().x, pusher->GetTransform().Position().x + 0.45f);
}

// Moves of several bodies in one step, with queries (which bring the bodies up to date
// outside the step) between the calls and the step: each move lasts its one step, and each
// body gets its own velocity back afterwards.
TEST_F(Rigidbody2DTest, MovesOfSeveralBodiesSurviveQueriesBeforeTheStep) {
    Rigidbody2D* bodies[3];
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = Box({3.0f * static_cast<float>(i), 0}, {0.5f, 0.5f}, 0.0f, "Mover");
        bodies[i] = o->AddComponent<Rigidbody2D>();
        bodies[i]->SetBodyType(RigidbodyType2D::Kinematic);
    }
    bodies[1]->SetVelocity({0, 1});
    bodies[2]->MoveRotation(30.0f);
    bodies[0]->MovePosition({-1, 0});
    EXPECT_EQ(PhysicsWorld::OverlapPoint({-1, 0}), nullptr);  // not moved before the step
    Steps(1);
    EXPECT_FLOAT_EQ(bodies[0]->Position().x, -1.0f);
    EXPECT_NEAR(bodies[2]->Rotation(), 30.0f, 1e-4f);
    EXPECT_NE(PhysicsWorld::OverlapPoint({-1, 0}), nullptr);
    EXPECT_FLOAT_EQ(bodies[0]->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(bodies[2]->AngularVelocity(), 0.0f);

    bodies[1]->MovePosition({3, -2});
    (void)PhysicsWorld::Raycast({-5, 5}, {1, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(bodies[1]->Position().y, -2.0f);
    EXPECT_FLOAT_EQ(bodies[1]->Velocity().y, 1.0f);  // its own velocity back
    Steps(1);
    EXPECT_NEAR(bodies[1]->Position().y, -2.0f + Time::FixedDeltaTime(), 1e-5f);
    EXPECT_FLOAT_EQ(bodies[0]->Position().x, -1.0f);
    EXPECT_NEAR(bodies[2]->Rotation(), 30.0f, 1e-4f);
}

// A body made by the step itself (a shape rebuilt onto a component whose body went with a
// reset of the physics world) still makes the move asked of it in that step, and so do
// the bodies listed before it.
TEST_F(Rigidbody2DTest, BodyMadeDuringTheStepsShapeCheckStillMoves) {
    SceneObject* holder = SceneObject::Create("Holder");
    Rigidbody2D* late = holder->AddComponent<Rigidbody2D>();
    late->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(1);
    PhysicsWorld::Reset();  // the component stays, its body is gone
    late->MovePosition({0, 2});

    SceneObject* mover = Box({5, 0}, {0.5f, 0.5f}, 0.0f, "Mover");
    Rigidbody2D* early = mover->AddComponent<Rigidbody2D>();
    early->SetBodyType(RigidbodyType2D::Kinematic);
    early->MovePosition({6, 0});
    SceneObject* part = Box({0, 0}, {0.5f, 0.5f}, 0.0f, "Part");
    Steps(1);
    ASSERT_EQ(late->Body(), nullptr);
    early->MovePosition({7, 0});
    part->GetTransform().SetParent(&holder->GetTransform());
    part->GetTransform().SetLocalScale({2, 2});  // its shape is rebuilt onto the holder's body
    Steps(1);
    ASSERT_NE(late->Body(), nullptr);
    EXPECT_FLOAT_EQ(early->Position().x, 7.0f);
    EXPECT_FLOAT_EQ(early->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(late->Position().y, 2.0f);
    EXPECT_FLOAT_EQ(late->Velocity().y, 0.0f);
}

// A kinematic lever turned towards a target angle every frame pushes a ball lying on it
// instead of turning through it, also when it turns fast.
class LeverTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(LeverTest, TurningLeverLiftsTheRestingBall) {
    const float degreesPerFrame = GetParam();
    auto* lever = Box({0, 0}, {4, 0.2f}, 0.0f, "Lever");
    Rigidbody2D* rb = lever->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject* ball = Ball({1.5f, 0.36f});
    Frames(30);
    const Vector2 rest = ball->GetTransform().Position();
    ASSERT_NEAR(rest.y, 0.35f, 0.02f) << "the ball lies on the lever";

    float angle = 0.0f;
    float highest = rest.y;
    for (int frame = 0; frame < 60; ++frame) {
        angle = std::min(30.0f, angle + degreesPerFrame);
        rb->MoveRotation(angle);
        Frames(1);
        const Vector2 local =
            lever->GetTransform().InverseTransformPoint(ball->GetTransform().Position());
        if (std::fabs(local.x) < 2.0f) {
            EXPECT_GT(local.y, 0.2f) << "the ball went into the lever at frame " << frame;
        }
        highest = std::max(highest, ball->GetTransform().Position().y);
    }
    EXPECT_NEAR(lever->GetTransform().Rotation(), 30.0f, 1e-3f);
    EXPECT_GT(highest, rest.y + 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LeverTest, ::testing::Values(0.5f, 3.0f, 15.0f));

TEST_F(Rigidbody2DTest, LeverTurnsTheShortWayAcrossZero) {
    auto* lever = Box({0, 0}, {4, 0.2f}, 350.0f, "Lever");
    Rigidbody2D* rb = lever->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->MoveRotation(10.0f);
    Steps(1);
    EXPECT_NEAR(mathf::DeltaAngle(lever->GetTransform().Rotation(), 10.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(lever->GetTransform().Rotation(), 370.0f, 1e-3f);  // 20 degrees, not 340
}

// The turn a MoveRotation asks of the solver is the shortest one, bit for bit as the
// remainder of the difference by a whole turn gives it, from within a turn as from many
// turns away (and on both sides of the half turn, where the rounding of the difference decides).
float TurnByRemainder(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
struct TurnCase {
    float from, to;  // degrees
};
class MoveRotationTurnTest : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MoveRotationTurnTest, AngularVelocityIsTheShortestTurnOverTheStep) {
    const TurnCase tc = GetParam();
    auto* lever = Box({0, 0}, {4, 0.2f}, tc.from, "Lever");
    Rigidbody2D* rb = lever->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    const float dt = Time::FixedDeltaTime();
    const float current = rb->Body()->GetAngle();
    const float expected = TurnByRemainder(current * kRad2Deg, tc.to) * kDeg2Rad / dt;
    float seen = 0.0f;
    PhysicsWorld::SetStepWatch([&] { seen = rb->Body()->GetAngularVelocity(); }, nullptr);
    rb->MoveRotation(tc.to);
    Steps(1);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(seen), std::bit_cast<std::uint32_t>(expected))
        << seen << " vs " << expected;
    EXPECT_EQ(rb->Body()->GetAngularVelocity(), 0.0f);  // the move lasts one step
}

INSTANTIATE_TEST_SUITE_P(Angles, MoveRotationTurnTest,
                         ::testing::Values(TurnCase{0, 30}, TurnCase{30, 0}, TurnCase{350, 10},
                                           TurnCase{10, 350}, TurnCase{0, 180}, TurnCase{0, -180},
                                           TurnCase{0, 359.99f}, TurnCase{0, -359.99f},
                                           TurnCase{0, 360}, TurnCase{0, -360}, TurnCase{0, 0},
                                           TurnCase{-0.0f, 0}, TurnCase{12.5f, 12.5f},
                                           TurnCase{0, 725}, TurnCase{0, -1085.5f},
                                           TurnCase{720, 1}, TurnCase{-540, 179.999f},
                                           TurnCase{1e6f, 3}, TurnCase{45, 225.00002f}));

TEST_F(Rigidbody2DTest, FastSmallBulletDoesNotPassAThinWall) {
    SceneObject* ball = Ball({0, 0}, 0.1f);
    Rigidbody2D* rb = Rb(ball);
    rb->SetBullet(true);
    rb->SetGravityScale(0.0f);
    rb->SetVelocity({60, 0});
    Box({5, 0}, {0.05f, 2}, 0.0f, "Wall");
    auto* log = Listen(ball);
    Frames(60);
    EXPECT_LT(ball->GetTransform().Position().x, 5.0f - 0.025f);
    EXPECT_EQ(log->Count("collision+"), 1);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
    SceneObject* ball = Ball({0, 0});
    Rigidbody2D* rb = Rb(ball);
    rb->SetGravityScale(0.0f);
    rb->SetVelocity({1, 0});
    Steps(5);
    ball->GetTransform().SetPosition({10, 10});
    EXPECT_EQ(PhysicsWorld::OverlapPoint({10, 10}), ball->GetComponent<Collider2D>());
    Steps(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 10.02f, 1e-4f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, 10.0f);
    rb->SetPosition({-3, 2});
    EXPECT_FLOAT_EQ(rb->Position().x, -3.0f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, -3.0f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, SleepingBallFallsWhenItsSupportIsMovedAway) {
    auto* floor = Box({0, -0.5f}, {4, 1}, 0.0f, "Floor");
    SceneObject* ball = Ball({0, 0.25f});
    Frames(200);
    ASSERT_FALSE(Rb(ball)->IsAwake()) << "the ball should have fallen asleep";
    floor->GetTransform().SetPosition({10, -0.5f});
    Frames(30);
    EXPECT_LT(ball->GetTransform().Position().y, -0.5f);
}

TEST_F(Rigidbody2DTest, ChildBodyFollowsItsBodyUnderAMovedParent) {
    auto* board = SceneObject::Create("Board");
    board->GetTransform().SetPosition({100, 0});
    board->GetTransform().SetRotation(90.0f);
    auto* ball = SceneObject::Create("Ball", &board->GetTransform());
    ball->GetTransform().SetLocalPosition({2, 0});  // world (100, 2)
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    EXPECT_NEAR(Rb(ball)->Position().y, 2.0f, 1e-4f);
    Steps(10);
    EXPECT_NEAR(ball->GetTransform().Position().x, 100.0f, 1e-4f);
    EXPECT_LT(ball->GetTransform().Position().y, 2.0f);
}

TEST_F(Rigidbody2DTest, BodyFollowsItsTransformSetFromCodeBetweenSteps) {
    auto* rail = SceneObject::Create("Rail");
    auto* carriage = SceneObject::Create("Carriage", &rail->GetTransform());
    auto* rb = carriage->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    carriage->AddComponent<BoxCollider2D>();
    for (int i = 1; i <= 4; ++i) {
        // The carriage on odd steps, its rail on even ones.
        if (i % 2)
            carriage->GetTransform().SetLocalPosition({static_cast<float>(i), 0});
        else
            rail->GetTransform().SetPosition({0, static_cast<float>(i)});
        Steps(1);
        const b2Vec2 at = rb->Body()->GetPosition();
        EXPECT_FLOAT_EQ(at.x, carriage->GetTransform().Position().x) << i;
        EXPECT_FLOAT_EQ(at.y, carriage->GetTransform().Position().y) << i;
    }
    EXPECT_FLOAT_EQ(rb->Body()->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(rb->Body()->GetPosition().y, 4.0f);
}

// The step keeps each body's state in a list; a body leaving from the middle of it must
// leave the others theirs: the one moved into its place still follows its transform, its
// body and its moves.
TEST_F(Rigidbody2DTest, BodiesKeepTheirStepStateWhenAnEarlierBodyGoes) {
    SceneObject* first = Ball({-5, 0}, 0.25f, "First");
    SceneObject* middle = Ball({0, 0}, 0.25f, "Middle");
    SceneObject* last = Ball({5, 0}, 0.25f, "Last");
    for (SceneObject* o : {first, middle, last}) Rb(o)->SetGravityScale(0.0f);
    Rigidbody2D* mover = Rb(last);
    mover->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(1);
    SceneObject::Destroy(first);
    Steps(1);

    last->GetTransform().SetPosition({7, 1});
    Rb(middle)->SetVelocity({3, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(mover->Body()->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(mover->Body()->GetPosition().y, 1.0f);
    EXPECT_NEAR(middle->GetTransform().Position().x, 3.0f * Time::FixedDeltaTime(), 1e-5f);

    mover->MovePosition({8, 1});
    Steps(1);
    EXPECT_FLOAT_EQ(last->GetTransform().Position().x, 8.0f);
    EXPECT_FLOAT_EQ(mover->Velocity().x, 0.0f);
}

// A move asked for while the object is inactive waits for its body; one called off by a
// teleport is not made.
TEST_F(Rigidbody2DTest, MovesAskedBeforeTheBodyOrCalledOffAreKeptOrDropped) {
    SceneObject* o = Box({0, 0}, {0.5f, 0.5f}, 0.0f, "Pusher");
    o->SetActive(false);
    Rigidbody2D* rb = o->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->MovePosition({1, 0});
    rb->MoveRotation(30.0f);
    o->SetActive(true);
    Steps(1);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 1.0f);
    EXPECT_NEAR(o->GetTransform().Rotation(), 30.0f, 1e-4f);

    rb->MovePosition({2, 0});
    rb->SetPosition({-1, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(o->GetTransform().Position().x, -1.0f);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 0.0f);
    EXPECT_NEAR(o->GetTransform().Rotation(), 30.0f, 1e-4f);
}

// After the physics world is reset under live components, their moves and reads touch no
// body of the old world and none of the new world's list.
TEST_F(Rigidbody2DTest, MovesOfABodyFromAResetWorldAreIgnored) {
    SceneObject* ball = Ball({0, 0});
    Rigidbody2D* rb = Rb(ball);
    Steps(1);
    PhysicsWorld::Reset();
    rb->MovePosition({3, 0});
    rb->MoveRotation(45.0f);
    EXPECT_EQ(rb->Body(), nullptr);
    EXPECT_FLOAT_EQ(rb->Position().x, ball->GetTransform().Position().x);
    Ball({1, 0}, 0.25f, "Fresh");
    Steps(1);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
}

TEST_F(Rigidbody2DTest, WorldResetDropsThePhysicsWorld) {
    Ball({0, 0});
    Steps(3);
    EXPECT_TRUE(PhysicsWorld::Exists());
    World::Reset();
    EXPECT_FALSE(PhysicsWorld::Exists());
    EXPECT_EQ(PhysicsWorld::StepCount(), 0);
    SceneObject* ball = Ball({0, 0});
    Steps(3);
    EXPECT_EQ(PhysicsWorld::StepCount(), 3);
    EXPECT_LT(ball->GetTransform().Position().y, 0.0f);
}

// Each way of taking a body out of the simulation and bringing it back, once its body is
// made or, where the body can be made out of play, before (the object still inactive):
// while out, its object stays where it was left; once back, its transform follows every
// step the body takes.
struct InPlayCase {
    std::string name;
    void (*takeOut)(Rigidbody2D& rb);
    void (*bringBack)(Rigidbody2D& rb);
    bool fromTheStart;
    friend void PrintTo(const InPlayCase& c, std::ostream* os) { *os << c.name; }
};

class BodyInPlayTest : public PhysicsTest, public ::testing::WithParamInterface<InPlayCase> {};

TEST_P(BodyInPlayTest, TransformFollowsTheBodyOnlyWhileItIsInPlay) {
    const InPlayCase& c = GetParam();
    SceneObject* o = SceneObject::Create("Ball");
    o->GetTransform().SetPosition({0, 5});
    if (c.fromTheStart) o->SetActive(false);
    Rigidbody2D* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    if (c.fromTheStart) {
        c.takeOut(*rb);
        o->SetActive(true);
    } else {
        Steps(2);
        c.takeOut(*rb);
    }
    const Vector2 left = o->GetTransform().Position();
    Steps(5);
    EXPECT_EQ(o->GetTransform().Position(), left);

    c.bringBack(*rb);
    rb->SetVelocity({2, 0});
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        const b2Vec2 at = rb->Body()->GetPosition();
        EXPECT_EQ(o->GetTransform().Position(), Vector2(at.x, at.y)) << "step " << i;
    }
    EXPECT_GT(o->GetTransform().Position().x, left.x + 0.05f);
}

void NotSimulated(Rigidbody2D& rb) {
    rb.SetSimulated(false);
}
void Simulated(Rigidbody2D& rb) {
    rb.SetSimulated(true);
}
void Disabled(Rigidbody2D& rb) {
    rb.SetEnabled(false);
}
void Enabled(Rigidbody2D& rb) {
    rb.SetEnabled(true);
}
void Inactive(Rigidbody2D& rb) {
    rb.Owner().SetActive(false);
}
void Active(Rigidbody2D& rb) {
    rb.Owner().SetActive(true);
}
void Static(Rigidbody2D& rb) {
    rb.SetBodyType(RigidbodyType2D::Static);
}
void Dynamic(Rigidbody2D& rb) {
    rb.SetBodyType(RigidbodyType2D::Dynamic);
}
void Kinematic(Rigidbody2D& rb) {
    rb.SetBodyType(RigidbodyType2D::Kinematic);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BodyInPlayTest,
    ::testing::Values(InPlayCase{"NotSimulated", NotSimulated, Simulated, false},
                      InPlayCase{"NotSimulatedFromTheStart", NotSimulated, Simulated, true},
                      InPlayCase{"ComponentDisabled", Disabled, Enabled, false},
                      InPlayCase{"ObjectInactive", Inactive, Active, false},
                      InPlayCase{"StaticThenDynamic", Static, Dynamic, false},
                      InPlayCase{"StaticFromTheStartThenDynamic", Static, Dynamic, true},
                      InPlayCase{"StaticThenKinematic", Static, Kinematic, false},
                      InPlayCase{"StaticFromTheStartThenKinematic", Static, Kinematic, true}),
    [](const ::testing::TestParamInfo<InPlayCase>& info) { return info.param.name; });

}  // namespace
