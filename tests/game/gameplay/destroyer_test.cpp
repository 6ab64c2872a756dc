/*
 * Checks the hazards that report a ball touching them, the effect they show at a hit, and the
 * detector component that passes collision and trigger notices on as events. Most tests place a
 * hazard at the origin, switch off the ball's gravity and move it in and out by hand, so that each
 * pass is exactly one entry. The fixture's counter, subscribed when the hazard is placed, is then
 * compared with the number of entries.
 */
#include "game/gameplay/destroyer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer_component.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/ball_skin.h"
#include "game/gameplay/collision_detector.h"
#include "game/store/skin_item_settings.h"
#include "pieces_fixture.h"

using engine::Vector2;
using kelvane::BallObject;
using kelvane::Destroyer;
using kelvane::IDestroyer;
using kelvane::Saves;
using pieces_test::PiecesTest;

namespace {

class DestroyerTest : public PiecesTest {
protected:
    /// A shipped hazard at the origin, counting its reports.
    Destroyer* Hazard(const std::string& path) {
        // Null is returned when the template cannot be placed or carries no Destroyer; callers
        // assert on it where that matters.
        engine::SceneObject* o = Place(path, {0.0f, 0.0f});
        auto* d = o ? o->GetComponent<Destroyer>() : nullptr;
        if (d) static_cast<IDestroyer*>(d)->OnDestroyAction().Subscribe([this] { ++hits; });
        return d;
    }
    /// Moves the object into the hazard and out again, one entry.
    void PassThrough(engine::SceneObject& o) {
        // Three frames inside and three outside give the physics time to notice both the entry and
        // the exit; without the exit a second pass would not be a new entry.
        o.GetTransform().SetPosition({0.0f, 0.05f});
        Frames(3);
        o.GetTransform().SetPosition({0.0f, 3.0f});
        Frames(3);
    }
    int hits = 0;
};

class HazardKinds : public DestroyerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HazardKinds, ReportsTheBallOncePerEntryAndIgnoresCoinsAndKeys) {
    ASSERT_NE(Hazard(GetParam()), nullptr);
    for (const char* pickup : {"templates/gameplay/coin", "templates/gameplay/key"}) {
        engine::SceneObject* o = Place(pickup, {0.0f, 3.0f});
        o->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);  // so that it touches
        PassThrough(*o);
        PassThrough(*o);
    }
    // Four passes so far, two for each pickup, and none may count. The ball is tested on the same
    // hazard afterwards, which shows that the hazard does work.
    EXPECT_EQ(hits, 0);

    BallObject* ball = SpawnBall({0.0f, 3.0f});
    ball->SetActive(true);
    ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    PassThrough(ball->Owner());
    EXPECT_EQ(hits, 1);
    PassThrough(ball->Owner());
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(ball->Owner().Alive());  // the hazard leaves the ball to the board
}

INSTANTIATE_TEST_SUITE_P(Shipped, HazardKinds,
                         ::testing::Values("templates/gameplay/spikes", "templates/gameplay/saw"));

// Here gravity stays on and the ball comes to rest on the spikes. 120 frames are almost 1.9 s, so
// lying there in contact must not be reported again.
TEST_F(DestroyerTest, AFallingBallLandsOnTheSpikesOnce) {
    ASSERT_NE(Hazard("templates/gameplay/spikes"), nullptr);
    BallObject* ball = SpawnBall({0.0f, 1.5f});
    ball->SetActive(true);
    Frames(120);
    EXPECT_EQ(hits, 1);
    EXPECT_GT(ball->Pos().y, 0.0f);  // held up by the solid base
}

TEST_F(DestroyerTest, HitEffectShowsInTheBallColourForOneSecond) {
    Saves::SelectedStoreItem().SetValue("skin_eyes");
    Destroyer* saw = Hazard("templates/gameplay/saw");
    // Moved away from the origin so that the position check further down can tell an effect placed
    // at the hit from one left at the default place.
    saw->GetTransform().SetPosition({1.0f, -1.0f});
    BallObject* ball = SpawnBall({1.0f, 2.0f});
    ball->SetActive(true);
    ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    ball->SetPos({1.0f, -1.0f});
    Frames(2);
    ASSERT_EQ(hits, 1);
    engine::SceneObject* fx = saw->FxObject();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->ActiveInHierarchy());
    EXPECT_EQ(fx->GetTransform().Position(), (Vector2{1.0f, -1.0f}));
    const engine::Color yellow = ball->Skin()->CurrentSkin()->Color();
    auto renderers = fx->GetComponentsInChildren<engine::RendererComponent>();
    ASSERT_GE(renderers.size(), 2u);
    // All renderers of the effect are checked, children included, so a part that kept its authored
    // colour is caught.
    for (auto* r : renderers) EXPECT_EQ(r->MaterialColor(), yellow) << r->Name();

    // The reference turns empty when the object is destroyed, so it can be tested after fx itself
    // may no longer be used.
    engine::Ref<engine::SceneObject> held(fx);
    // Two frames (0.03 s) have already passed, so this looks at about 0.93 s and the next check at
    // about 1.08 s, on either side of the one second.
    Seconds(0.9);
    EXPECT_TRUE(held);
    Seconds(0.15);
    EXPECT_FALSE(held);
    EXPECT_EQ(saw->FxObject(), nullptr);
}

TEST_F(DestroyerTest, WithoutAnEffectTemplateOrWhileDisabledHitsAreIgnored) {
    Destroyer* spikes = Hazard("templates/gameplay/spikes");
    spikes->SetEnabled(false);
    BallObject* ball = SpawnBall({0.0f, 3.0f});
    ball->SetActive(true);
    ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    PassThrough(ball->Owner());
    EXPECT_EQ(hits, 0);
    // Passes made while the hazard was disabled are lost, not saved up: after enabling it, one
    // more pass brings the count to 1, not 2.
    spikes->SetEnabled(true);
    PassThrough(ball->Owner());
    EXPECT_EQ(hits, 1);

}

TEST_F(DestroyerTest, WithoutAnEffectTemplateHitsAreIgnored) {
    // Kept alive for the whole test and created before the hazard, whose template lies under
    // templates/test.
    pieces_test::MixedContent content;
    ASSERT_NE(Hazard("templates/test/bare_hazard"), nullptr);
    BallObject* ball = SpawnBall({0.0f, 3.0f});
    ball->SetActive(true);
    ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    PassThrough(ball->Owner());
    // Without an effect template the hit is not even reported, so subscribers hear nothing of this
    // ball.
    EXPECT_EQ(hits, 0);
}

TEST_F(DestroyerTest, DetectorForwardsEachNoticeOfItsColliders) {
    auto* floor = Wall({0.0f, 0.0f}, {2.0f, 0.2f});
    auto* detector = floor->AddComponent<kelvane::CollisionDetector>();
    auto* zone = engine::SceneObject::Create("Zone");
    zone->GetTransform().SetPosition({0.0f, 1.5f});
    auto* zoneCollider = zone->AddComponent<engine::CircleCollider2D>();
    // As a trigger the zone lets the ball fall through, so the one drop from 2.5 gives an entry
    // and an exit at 1.5 and then a collision with the floor.
    zoneCollider->SetIsTrigger(true);
    auto* zoneDetector = zone->AddComponent<kelvane::CollisionDetector>();

    int collisionIn = 0, collisionOut = 0, triggerIn = 0, triggerOut = 0;
    Vector2 normal;
    detector->CollisionEnterEvent.Subscribe([&](const engine::Collision2D& c) {
        ++collisionIn;
        // Overwritten at each new contact, so the check below sees the normal of the latest one; a
        // notice without contacts gives a zero vector and fails it.
        normal = c.ContactCount() > 0 ? c.GetContact(0).normal : Vector2{};
    });
    detector->CollisionExitEvent.Subscribe([&](const engine::Collision2D&) { ++collisionOut; });
    engine::Collider2D* entered = nullptr;
    zoneDetector->TriggerEnterEvent.Subscribe([&](engine::Collider2D& c) { ++triggerIn, entered = &c; });
    zoneDetector->TriggerExitEvent.Subscribe([&](engine::Collider2D&) { ++triggerOut; });

    BallObject* ball = SpawnBall({0.0f, 2.5f});
    ball->SetActive(true);
    Frames(128);
    EXPECT_EQ(triggerIn, 1);
    EXPECT_EQ(triggerOut, 1);
    EXPECT_EQ(entered, ball->GetComponent<engine::Collider2D>());
    // At least one, because the ball may bounce and touch the floor several times.
    EXPECT_GE(collisionIn, 1);
    EXPECT_NEAR(normal.y, -1.0f, 1e-3f);  // seen from the floor: towards the floor
    ball->SetColliderEnabled(false);
    // Switching the collider off ends the contact at once, with no frame in between, so by now
    // every enter notice has its exit.
    EXPECT_EQ(collisionOut, collisionIn);
}

}  // namespace
