#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::NoticeLog;
using physics_test::PhysicsTest;

namespace {

class ContactNoticesTest : public PhysicsTest {};

TEST_F(ContactNoticesTest, BallFallingThroughATriggerEntersAndLeavesOnce) {
    SceneObject* zone = Zone({0, 5}, {2, 1});
    SceneObject* ball = Ball({0, 8});
    auto* zoneLog = Listen(zone);
    auto* ballLog = Listen(ball);
    Frames(120);
    ASSERT_LT(ball->GetTransform().Position().y, 3.0f);
    ASSERT_EQ(zoneLog->entries.size(), 2u);
    EXPECT_EQ(zoneLog->entries[0].kind, "trigger+");
    EXPECT_EQ(zoneLog->entries[1].kind, "trigger-");
    EXPECT_EQ(zoneLog->entries[0].other.Get(), ball->GetComponent<Collider2D>());
    ASSERT_EQ(ballLog->entries.size(), 2u);
    EXPECT_EQ(ballLog->entries[0].kind, "trigger+");
    EXPECT_EQ(ballLog->entries[0].other.Get(), zone->GetComponent<Collider2D>());
    EXPECT_EQ(ballLog->entries[1].kind, "trigger-");
}

// Ended pairs are reused for later ones: a later pair starts afresh, and its exit goes only
// to those who heard its own enter.
TEST_F(ContactNoticesTest, LaterPairsStartAfreshAfterEarlierOnesEnded) {
    SceneObject* first = Zone({0, 6}, {2, 1}, "First");
    SceneObject* second = Zone({0, 3}, {2, 1}, "Second");
    SceneObject* floor = Box({0, -0.5f}, {4, 1}, 0.0f, "Floor");
    SceneObject* ball = Ball({0, 8});
    auto* firstLog = Listen(first);
    auto* floorLog = Listen(floor);
    Frames(120);
    ASSERT_LT(ball->GetTransform().Position().y, 1.0f);
    (void)second;  // heard by no one: its pair's notices go nowhere
    ASSERT_EQ(firstLog->entries.size(), 2u);
    EXPECT_EQ(firstLog->entries[0].kind, "trigger+");
    EXPECT_EQ(firstLog->entries[1].kind, "trigger-");
    const auto* hit = floorLog->First("collision+");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(floorLog->entries.size(), 1u);
    EXPECT_EQ(hit->collision.contacts.size(), 1u);
    EXPECT_NEAR(hit->collision.normal.y, -1.0f, 1e-3f);
}

// A ball landing on a surface turned by the given angle: each side's notice has a unit normal
// pointing away from the other's surface towards itself.
class CollisionNormalTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(CollisionNormalTest, NormalPointsFromTheSurfaceToTheReceiver) {
    const float angle = GetParam();
    SceneObject* floor = Box({0, 0}, {10, 1}, angle, "Floor");
    const Vector2 up = Vector2::Up().Rotated(angle);
    PhysicsWorld::SetGravity(up * -9.81f);  // the ball always falls onto the top face
    SceneObject* ball = Ball(up * 3.0f);
    auto* floorLog = Listen(floor);
    auto* ballLog = Listen(ball);
    Frames(90);

    const auto* hit = ballLog->First("collision+");
    ASSERT_NE(hit, nullptr);
    const Collision2D& c = hit->collision;
    EXPECT_NEAR(c.normal.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Dot(c.normal, up), 1.0f, 1e-3f);
    EXPECT_EQ(c.collider.Get(), floor->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider.Get(), ball->GetComponent<Collider2D>());
    EXPECT_FALSE(c.rigidbody) << "a body-less floor has no body";
    EXPECT_EQ(c.otherRigidbody.Get(), Rb(ball));
    ASSERT_GE(c.ContactCount(), 1);
    // The contact lies on the floor's top face, 0.5 from its centre line.
    EXPECT_NEAR(Vector2::Dot(c.GetContact(0).point, up), 0.5f, 0.02f);
    EXPECT_EQ(c.GetContact(0).normal, c.normal);
    EXPECT_GT(Vector2::Dot(c.relativeVelocity, up), 1.0f) << "the floor comes at the ball";

    const auto* floorHit = floorLog->First("collision+");
    ASSERT_NE(floorHit, nullptr);
    EXPECT_NEAR(Vector2::Dot(floorHit->collision.normal, up), -1.0f, 1e-3f);
    EXPECT_EQ(floorHit->collision.rigidbody.Get(), Rb(ball));
}

INSTANTIATE_TEST_SUITE_P(Slopes, CollisionNormalTest,
                         ::testing::Values(0.0f, 30.0f, -45.0f, 180.0f));

TEST_F(ContactNoticesTest, EdgeColliderIsSolidFromBothSides) {
    auto* line = SceneObject::Create("Line");
    line->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 0}, {0, 0.2f}, {3, 0}});
    SceneObject* above = Ball({-1, 2}, 0.25f, "Above");
    SceneObject* below = Ball({1, -2}, 0.25f, "Below");
    Rb(below)->SetGravityScale(-1.0f);  // falls upwards onto the underside
    auto* aboveLog = Listen(above);
    auto* belowLog = Listen(below);
    Frames(90);
    EXPECT_GT(above->GetTransform().Position().y, 0.0f);
    EXPECT_LT(below->GetTransform().Position().y, 0.0f);
    ASSERT_NE(aboveLog->First("collision+"), nullptr);
    ASSERT_NE(belowLog->First("collision+"), nullptr);
    EXPECT_GT(aboveLog->First("collision+")->collision.normal.y, 0.9f);
    EXPECT_LT(belowLog->First("collision+")->collision.normal.y, -0.9f);
}

// Ways of ending the contacts of a ball that rests on a floor inside a trigger zone, with
// the exits each log should hear: inactive or destroyed objects hear nothing.
struct Ending {
    const char* name;
    std::function<void(SceneObject* ball, SceneObject* floor, SceneObject* zone)> act;
    int floorHears, zoneHears, ballHearsFloor, ballHearsZone;
};

class ContactEndingTest : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ContactEndingTest, EveryEnteredPairGetsExactlyOneExitAtOnce) {
    const Ending& e = GetParam();
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    SceneObject* zone = Zone({0, 0.5f}, {2, 20});  // deep enough to hold a falling ball
    SceneObject* ball = Ball({0, 0.26f});
    auto* floorLog = Listen(floor);
    auto* zoneLog = Listen(zone);
    Ref<NoticeLog> ballLog(Listen(ball));
    Frames(10);
    ASSERT_EQ(floorLog->Count("collision+"), 1);
    ASSERT_EQ(zoneLog->Count("trigger+"), 1);
    ASSERT_EQ(ballLog->entries.size(), 2u);

    e.act(ball, floor, zone);
    // At once, before any further step.
    EXPECT_EQ(floorLog->Count("collision-"), e.floorHears);
    EXPECT_EQ(zoneLog->Count("trigger-"), e.zoneHears);
    if (ballLog) {
        EXPECT_EQ(ballLog->Count("collision-"), e.ballHearsFloor);
        EXPECT_EQ(ballLog->Count("trigger-"), e.ballHearsZone);
    }
    const std::size_t floorSeen = floorLog->entries.size(), zoneSeen = zoneLog->entries.size();
    Frames(30);
    World::FlushDestroyed();
    EXPECT_EQ(floorLog->entries.size(), floorSeen);
    EXPECT_EQ(zoneLog->entries.size(), zoneSeen);
    if (const auto* exit = floorLog->First("collision-")) {
        EXPECT_EQ(exit->collision.ContactCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEndingTest,
    ::testing::Values(
        Ending{"DisableBallCollider",
               [](SceneObject* b, SceneObject*, SceneObject*) {
                   b->GetComponent<Collider2D>()->SetEnabled(false);
               },
               1, 1, 1, 1},
        Ending{"DeactivateBall",
               [](SceneObject* b, SceneObject*, SceneObject*) { b->SetActive(false); }, 1, 1, 0, 0},
        Ending{"DestroyBallNow",
               [](SceneObject* b, SceneObject*, SceneObject*) { SceneObject::DestroyImmediate(b); },
               1, 1, 0, 0},
        Ending{"FreezeBall",
               [](SceneObject* b, SceneObject*, SceneObject*) {
                   b->GetComponent<Rigidbody2D>()->SetSimulated(false);
               },
               1, 1, 1, 1},
        Ending{"DisableBallBody",
               [](SceneObject* b, SceneObject*, SceneObject*) {
                   b->GetComponent<Rigidbody2D>()->SetEnabled(false);
               },
               1, 1, 1, 1},
        Ending{"DisableFloorCollider",
               [](SceneObject*, SceneObject* f, SceneObject*) {
                   f->GetComponent<Collider2D>()->SetEnabled(false);
               },
               1, 0, 1, 0},
        Ending{"DeactivateZone",
               [](SceneObject*, SceneObject*, SceneObject* z) { z->SetActive(false); }, 0, 0, 0,
               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactNoticesTest, ReenabledColliderEntersAgain) {
    SceneObject* zone = Zone({0, 0}, {4, 4});
    SceneObject* ball = Ball({0, 0});
    Rb(ball)->SetGravityScale(0.0f);
    auto* log = Listen(zone);
    Steps(2);
    auto* collider = ball->GetComponent<Collider2D>();
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Steps(2);
    ASSERT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(log->entries[0].kind, "trigger+");
    EXPECT_EQ(log->entries[1].kind, "trigger-");
    EXPECT_EQ(log->entries[2].kind, "trigger+");
}

// Moves the entering ball far away from inside the notice, destroys another body and makes a
// new one, all while the step's notices are still being handed out.
class Teleporter : public Component {
public:
    bool byBody = false;
    Ref<SceneObject> ball;
    Ref<SceneObject> victim;
    Ref<SceneObject> made;
    int enters = 0;
    bool teleported = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++enters;
        if (&other.Owner() != ball.Get()) return;
        teleported = true;
        if (byBody)
            other.AttachedRigidbody()->SetPosition({20, 10});
        else
            other.GetTransform().SetPosition({20, 10});
        if (victim) SceneObject::DestroyImmediate(victim.Get());
        auto* o = SceneObject::Create("Made");
        o->GetTransform().SetPosition({-20, 5});
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>();
        made.Reset(o);
    }
};

class TeleportInNoticeTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TeleportInNoticeTest, BallArrivesWhereMovedAndTheWorldStaysSound) {
    SceneObject* pad = Zone({0, 0}, {2, 0.5f}, "Pad");
    SceneObject* ball = Ball({0, 2});
    SceneObject* victim = Ball({0.6f, 2}, 0.2f, "Victim");  // falls into the pad too
    auto* tp = pad->AddComponent<Teleporter>();
    tp->byBody = GetParam();
    tp->ball.Reset(ball);
    tp->victim.Reset(victim);
    auto* padLog = Listen(pad);
    for (int i = 0; i < 60 && !tp->teleported; ++i) Steps(1);
    ASSERT_TRUE(tp->teleported);
    EXPECT_NEAR(ball->GetTransform().Position().x, 20.0f, 1e-4f);
    const float vy = Rb(ball)->Velocity().y;
    EXPECT_LT(vy, -1.0f) << "the teleport keeps the fall";
    Steps(1);
    EXPECT_NEAR(ball->GetTransform().Position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 10.0f + (vy - 9.81f * 0.02f) * 0.02f, 1e-3f);
    Steps(30);
    ASSERT_TRUE(tp->made);
    EXPECT_LT(tp->made->GetTransform().Position().y, 5.0f);  // the new body simulates
    // The ball left the pad (by teleport) and the victim went: both ended with one exit.
    EXPECT_EQ(padLog->Count("trigger+"), padLog->Count("trigger-"));
    EXPECT_EQ(tp->enters, padLog->Count("trigger+"));
}

INSTANTIATE_TEST_SUITE_P(Ways, TeleportInNoticeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ByBody" : "ByTransform"; });

// Destroys the other object at once from inside the enter notice.
class Crusher : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.collider) SceneObject::DestroyImmediate(&c.collider->Owner());
    }
};

TEST_F(ContactNoticesTest, DestroyingTheOtherSideInsideANoticeIsSafe) {
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    floor->AddComponent<Crusher>();
    auto* floorLog = Listen(floor);
    for (int i = 0; i < 5; ++i) Ball({static_cast<float>(i) - 2.0f, 0.5f});
    Frames(60);
    EXPECT_EQ(World::ObjectCount(), 1u);
    // Whatever order the components ran in, no exit ever arrives without its enter.
    EXPECT_LE(floorLog->Count("collision-"), floorLog->Count("collision+"));
}

TEST_F(ContactNoticesTest, RebuiltShapesKeepTheirContacts) {
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    SceneObject* ball = Ball({0, 0.25f});
    auto* log = Listen(ball);
    Frames(10);
    ASSERT_EQ(log->Count("collision+"), 1);
    floor->GetTransform().SetLocalScale({1.1f, 1.0f});  // rebuilt at the next step
    Frames(10);
    floor->GetComponent<BoxCollider2D>()->SetSize({9, 1});
    Frames(10);
    EXPECT_EQ(log->entries.size(), 1u) << "still touching: no exit, no second enter";
    floor->GetComponent<BoxCollider2D>()->SetSize({9, 0.2f});  // the top drops away
    Frames(40);
    EXPECT_EQ(log->Count("collision-"), 1);
    EXPECT_EQ(log->Count("collision+"), 2);  // it lands again on the thinner floor
}

TEST_F(ContactNoticesTest, TriggerFlagChangeKeepsTheKindOfRunningContacts) {
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    SceneObject* ball = Ball({0, 0.25f});
    auto* log = Listen(floor);
    Frames(10);
    ball->GetComponent<Collider2D>()->SetIsTrigger(true);  // falls through the floor now
    Frames(60);
    EXPECT_LT(ball->GetTransform().Position().y, -2.0f);
    EXPECT_EQ(log->Count("collision+"), 1);
    EXPECT_EQ(log->Count("collision-"), 1);
}

TEST_F(ContactNoticesTest, ChildColliderNoticesReachTheBodyObjectToo) {
    auto* body = SceneObject::Create("Body");
    body->GetTransform().SetPosition({0, 3});
    body->AddComponent<Rigidbody2D>();
    auto* foot = SceneObject::Create("Foot", &body->GetTransform());
    foot->GetTransform().SetLocalPosition({0, -0.5f});
    foot->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    auto* bodyLog = Listen(body);
    auto* footLog = Listen(foot);
    Frames(90);
    EXPECT_NEAR(foot->GetTransform().Position().y, 0.2f, 0.02f);
    EXPECT_EQ(bodyLog->Count("collision+"), 1);
    EXPECT_EQ(footLog->Count("collision+"), 1);
}

TEST_F(ContactNoticesTest, DisabledComponentsHearNothing) {
    SceneObject* zone = Zone({0, 0}, {4, 4});
    SceneObject* ball = Ball({0, 0});
    Rb(ball)->SetGravityScale(0.0f);
    auto* log = Listen(zone);
    log->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_TRUE(zone->GetComponent<Collider2D>()->IsTouching(*ball->GetComponent<Collider2D>()));
}

// A declared type that hears exits only, a declared type that hears nothing, and an
// undeclared subclass of the latter that hears enters.
class ExitsOnly : public Component {
public:
    ENGINE_COMPONENT(ExitsOnly)
    int exits = 0;
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};
class Deaf : public Component {
public:
    ENGINE_COMPONENT(Deaf)
};
class HearsAfterAll : public Deaf {
public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};

TEST_F(ContactNoticesTest, NoticesReachEveryComponentThatOverridesOne) {
    SceneObject* zone = Zone({0, 5}, {2, 1});
    SceneObject* ball = Ball({0, 8});
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    auto* exits = floor->AddComponent<ExitsOnly>();
    auto* deaf = zone->AddComponent<Deaf>();
    auto* late = zone->AddComponent<HearsAfterAll>();
    EXPECT_TRUE(exits->HearsContacts());
    EXPECT_FALSE(deaf->HearsContacts());
    EXPECT_TRUE(late->HearsContacts());
    EXPECT_TRUE(Listen(zone)->HearsContacts());  // an undeclared type hears everything
    Frames(90);
    EXPECT_EQ(late->enters, 1);
    ASSERT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.3f);  // resting on the floor
    Rb(ball)->SetPosition({0, 20});                               // lifted off it
    Steps(2);
    EXPECT_EQ(exits->exits, 1);
}

}  // namespace

namespace {

// Switches the crate's collider off when the ball lands: the crate's exit is delivered at
// once, inside the ball's enter notice.
class DropCrate : public Component {
public:
    Collider2D* ball = nullptr;
    Collider2D* crate = nullptr;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (c.collider.Get() == ball) crate->SetEnabled(false);
    }
};

}  // namespace

// A notice delivered inside another one has its own record: the components after the one
// that caused it still get the outer notice as it was.
TEST_F(ContactNoticesTest, ANoticeInsideANoticeLeavesTheOuterRecordAlone) {
    SceneObject* floor = Box({0, -0.5f}, {10, 1}, 0.0f, "Floor");
    SceneObject* crate = Box({3, 0.5f}, {1, 1}, 0.0f, "Crate");
    crate->AddComponent<Rigidbody2D>();
    auto* drop = floor->AddComponent<DropCrate>();
    auto* log = Listen(floor);
    Frames(30);
    ASSERT_EQ(log->entries.size(), 1u);
    SceneObject* ball = Ball({-3, 3});
    drop->ball = ball->GetComponent<Collider2D>();
    drop->crate = crate->GetComponent<Collider2D>();
    Frames(90);

    ASSERT_EQ(log->entries.size(), 3u);
    EXPECT_EQ(log->entries[0].kind, "collision+");
    EXPECT_EQ(log->entries[1].kind, "collision-");
    const Collision2D& left = log->entries[1].collision;
    EXPECT_EQ(left.collider.Get(), drop->crate);
    EXPECT_EQ(left.normal, Vector2());
    EXPECT_EQ(left.ContactCount(), 0);
    EXPECT_EQ(log->entries[2].kind, "collision+");
    const Collision2D& landed = log->entries[2].collision;
    EXPECT_EQ(landed.collider.Get(), drop->ball);
    EXPECT_EQ(landed.otherCollider.Get(), floor->GetComponent<Collider2D>());
    EXPECT_EQ(landed.rigidbody.Get(), Rb(ball));
    EXPECT_NEAR(landed.normal.y, -1.0f, 1e-3f);
    ASSERT_GE(landed.ContactCount(), 1);
    EXPECT_NEAR(landed.GetContact(0).point.y, 0.0f, 0.02f);
}

// Many pairs touching at once, ended one by one in a scrambled order: each of them ends
// alone, and the others go on touching.
TEST_F(ContactNoticesTest, ManyPairsAtOnceEndOneByOne) {
    SceneObject* floor = Box({0, -0.5f}, {30, 1}, 0.0f, "Floor");
    auto* floorCollider = floor->GetComponent<Collider2D>();
    auto* log = Listen(floor);
    std::vector<Collider2D*> balls;
    for (int i = 0; i < 12; ++i)
        balls.push_back(
            Ball({static_cast<float>(i) * 2.0f - 11.0f, 0.3f})->GetComponent<Collider2D>());
    Frames(30);
    ASSERT_EQ(log->Count("collision+"), 12);
    for (Collider2D* b : balls) EXPECT_TRUE(floorCollider->IsTouching(*b));

    const int order[] = {5, 0, 11, 7, 2, 9, 1, 10, 4, 8, 3, 6};
    std::vector<bool> gone(balls.size(), false);
    int exits = 0;
    for (int k : order) {
        balls[static_cast<std::size_t>(k)]->SetEnabled(false);
        gone[static_cast<std::size_t>(k)] = true;
        ++exits;
        ASSERT_EQ(log->Count("collision-"), exits) << k;
        EXPECT_EQ(log->entries.back().other.Get(), balls[static_cast<std::size_t>(k)]) << k;
        Frames(1);
        for (std::size_t i = 0; i < balls.size(); ++i)
            EXPECT_EQ(floorCollider->IsTouching(*balls[i]), !gone[i]) << k << " " << i;
    }
    EXPECT_EQ(log->Count("collision+"), 12);
}

namespace {

// Resets the whole engine when anything enters its trigger, counting the enters it heard.
class ResetOnEnter : public Component {
public:
    int* heard = nullptr;
    void OnTriggerEnter2D(Collider2D&) override {
        ++*heard;
        World::Reset();
    }
};

}  // namespace

// A handler resetting the engine while more notices of the same step wait: those are dropped
// with their objects, and the physics world goes once the step is over.
TEST_F(ContactNoticesTest, EngineResetInsideANoticeEndsTheStepSafely) {
    int heard = 0;
    for (float x : {-2.0f, 2.0f}) {
        SceneObject* zone = Zone({x, 0}, {1, 1});
        zone->AddComponent<ResetOnEnter>()->heard = &heard;
        Ball({x, 1.0f});
    }
    Frames(60);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(PhysicsWorld::Exists());
    Ball({0, 0});
    Steps(2);
    EXPECT_TRUE(PhysicsWorld::Exists());
    EXPECT_EQ(PhysicsWorld::StepCount(), 2);
}
