/*
 * Checks a ball from spawn to destruction: it hangs frozen until released, then falls, draws a
 * trail, reports the keys and coins it passes through, and stops when its destroy effect plays.
 * SetActive() is the switch behind most of this, since it turns physics simulation and the trail
 * on and off together. The tests spawn a ball through the shared fixture, step a number of frames
 * and compare positions, with 64 frames making one second.
 */
#include "game/gameplay/ball_object.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer_component.h"
#include "engine/render/trail_renderer.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_skin.h"
#include "game/store/skin_item_settings.h"
#include "pieces_fixture.h"

using engine::Vector2;
using kelvane::BallObject;
using kelvane::Saves;
using pieces_test::PiecesTest;

namespace {

// Must match the logged text exactly as the ball writes it. It says that all keys are already
// collected and yet a key appeared on the level.
constexpr const char* kAllKeysError =
    "Вы собрали все ключи, однако на уровне появился ключ. Такого быть не должно";

engine::TrailRenderer* Trail(BallObject* b) { return b->GetComponent<engine::TrailRenderer>(); }
engine::Rigidbody2D* Body(BallObject* b) { return b->GetComponent<engine::Rigidbody2D>(); }

using BallTest = PiecesTest;

TEST_F(BallTest, SpawnedBallHangsStillUntilReleasedThenFallsWithAnEmptyTrail) {
    BallObject* ball = SpawnBall({1.0f, 3.0f});
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Owner().Name(), "original");
    EXPECT_EQ(ball->Pos(), (Vector2{1.0f, 3.0f}));
    EXPECT_FALSE(ball->Active());
    EXPECT_TRUE(Body(ball)->IsBullet());
    EXPECT_NEAR(ball->Size().x, 0.3f, 1e-4f);

    // Nearly a second passes without movement, because the body is not simulated before release.
    Frames(60);
    EXPECT_EQ(ball->Pos(), (Vector2{1.0f, 3.0f}));
    EXPECT_FALSE(Body(ball)->Simulated());
    EXPECT_FALSE(Trail(ball)->Enabled());
    EXPECT_EQ(Trail(ball)->PositionCount(), 0);

    ball->SetActive(true);
    EXPECT_TRUE(Trail(ball)->Enabled());
    // The trail starts empty on release, so no line is drawn from an earlier place.
    EXPECT_EQ(Trail(ball)->PositionCount(), 0);
    Frames(1);
    EXPECT_LE(Trail(ball)->PositionCount(), 1);  // at most the point where it hung
    Frames(31);
    // The 1 + 31 frames since release make 0.5 s, so the drop is 0.5 * 9.81 * 0.25, about 1.23,
    // and the ball should be near y = 1.77.
    EXPECT_NEAR(ball->Pos().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.1f);  // 0.5 s of free fall
    EXPECT_NEAR(ball->Pos().x, 1.0f, 1e-4f);
    EXPECT_GT(Trail(ball)->PositionCount(), 3);
}

TEST_F(BallTest, SettingTheSameActiveValueKeepsSimulationAndTrail) {
    BallObject* ball = SpawnBall({0.0f, 3.0f});
    ball->SetActive(true);
    Frames(20);
    const int points = Trail(ball)->PositionCount();
    ASSERT_GT(points, 2);
    // Setting the value it already has must change nothing. A restart of the trail would show at
    // once, as no frame runs before the points are counted again.
    ball->SetActive(true);
    EXPECT_EQ(Trail(ball)->PositionCount(), points);
    EXPECT_TRUE(Body(ball)->Simulated());

    ball->SetActive(false);  // frozen again, as a teleport leaves a replaced ball
    EXPECT_EQ(Trail(ball)->PositionCount(), 0);
    EXPECT_FALSE(Trail(ball)->Enabled());
    const Vector2 at = ball->Pos();
    ball->SetActive(false);
    Frames(20);
    EXPECT_EQ(ball->Pos(), at);
}

TEST_F(BallTest, PropertiesReachTheBodyAndTheCollider) {
    BallObject* ball = SpawnBall({0.0f, 0.0f});
    ball->SetPos({2.0f, -1.0f});
    EXPECT_EQ(ball->Owner().GetTransform().Position(), (Vector2{2.0f, -1.0f}));
    ball->SetTriggerEnabled(true);
    EXPECT_TRUE(ball->GetComponent<engine::CircleCollider2D>()->IsTrigger());
    ball->SetColliderEnabled(false);
    EXPECT_FALSE(ball->ColliderEnabled());
    // Both switches are put back before the ball is released, so the motion check runs with an
    // ordinary solid collider.
    ball->SetColliderEnabled(true);
    ball->SetTriggerEnabled(false);

    ball->SetActive(true);
    ball->SetVelocity({3.0f, 0.0f});
    EXPECT_EQ(ball->Velocity(), (Vector2{3.0f, 0.0f}));
    Frames(16);
    // Gravity acts on y alone, so x shows the set velocity: 16 frames are 0.25 s, giving 2 + 3 *
    // 0.25 = 2.75.
    EXPECT_NEAR(ball->Pos().x, 2.0f + 3.0f * 0.25f, 0.05f);
}

// What a released ball reports when it falls through a trigger with a tag.
struct TouchCase {
    const char* tag;
    // The saved number of chest keys before the contact.
    int chestKeys;
    // How many times each event is expected to be raised.
    int keys, coins;
    // Whether the all-keys error is expected in the log.
    bool error;
};

class BallTouch : public PiecesTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(BallTouch, ReportsKeysAndCoinsByTagOncePerContact) {
    const TouchCase& c = GetParam();
    Saves::ChestKeys().SetValue(c.chestKeys);
    auto* pickup = engine::SceneObject::Create("Pickup");
    pickup->SetTag(c.tag);
    pickup->GetTransform().SetPosition({0.0f, 0.0f});
    auto* zone = pickup->AddComponent<engine::BoxCollider2D>();
    zone->SetIsTrigger(true);
    // The zone reaches from y = -0.25 to 0.25. The ball starts at y = 1 and falls about 4.9 units
    // in 64 frames, so it enters and leaves the zone once.
    zone->SetSize({1.0f, 0.5f});

    BallObject* ball = SpawnBall({0.0f, 1.0f});
    int keys = 0, coins = 0;
    engine::SceneObject* reported = nullptr;
    ball->OnKeyCollected.Subscribe([&](engine::SceneObject& o) { ++keys, reported = &o; });
    ball->OnCoinCollected.Subscribe([&](engine::SceneObject& o) { ++coins, reported = &o; });
    engine::LogCapture log;
    ball->SetActive(true);
    Frames(64);  // falls through the zone and on

    EXPECT_LT(ball->Pos().y, -1.0f);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(coins, c.coins);
    if (c.keys + c.coins > 0) {
        EXPECT_EQ(reported, pickup);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, kAllKeysError), c.error ? 1 : 0);
    // Counts errors of every text, so an unexpected one fails the case too.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1 : 0);
    EXPECT_TRUE(pickup->Alive());  // the ball never removes what it touches
}

// With three keys saved, another key is still reported but also logs the error, while a coin is
// unaffected. The lowercase tag shows that the comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Tags, BallTouch,
                         ::testing::Values(TouchCase{"Key", 2, 1, 0, false},
                                           TouchCase{"Key", 3, 1, 0, true},
                                           TouchCase{"Coin", 3, 0, 1, false},
                                           TouchCase{"Untagged", 0, 0, 0, false},
                                           TouchCase{"coin", 0, 0, 0, false}));

TEST_F(BallTest, DestroyEffectHidesTheSkinShowsTheSkinColourAndStopsTheBall) {
    // The skin is selected before the spawn, and its colour is what the ball and its effect must
    // show later.
    Saves::SelectedStoreItem().SetValue("skin_eyes");
    BallObject* ball = SpawnBall({0.0f, 2.0f});
    ball->SetActive(true);
    Frames(10);
    // The child may be missing, so the lookup is tested before Owner() is called and the assertion
    // below reports the failure instead of a crash.
    engine::SceneObject* fx = ball->Owner().GetTransform().Find("FxDestroy") ?
        &ball->Owner().GetTransform().Find("FxDestroy")->Owner() : nullptr;
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->ActiveSelf());
    const engine::Color yellow = ball->Skin()->CurrentSkin()->Color();
    EXPECT_EQ(ball->BallColor(), yellow);

    ball->PlayDestroyEffect();
    EXPECT_FALSE(ball->Skin()->Owner().ActiveSelf());
    EXPECT_TRUE(fx->ActiveInHierarchy());
    auto renderers = fx->GetComponentsInChildren<engine::RendererComponent>();
    ASSERT_FALSE(renderers.empty());
    for (auto* r : renderers) EXPECT_EQ(r->MaterialColor(), yellow) << r->Name();
    // The ball still counts as active after the effect, so the halt checked below does not come
    // from SetActive(false).
    EXPECT_TRUE(ball->Active());

    const Vector2 at = ball->Pos();
    Frames(30);
    EXPECT_EQ(ball->Pos(), at);
}

TEST_F(BallTest, DestroyingRaisesOnDestroyActionButQuittingDoesNot) {
    BallObject* ball = SpawnBall({0.0f, 0.0f});
    kelvane::SpawnObjectBase* heard = nullptr;
    int raised = 0;
    ball->OnDestroyAction.Subscribe([&](kelvane::SpawnObjectBase& s) { ++raised, heard = &s; });
    engine::SceneObject::Destroy(&ball->Owner());
    // The destruction is given one frame to take effect before the event is counted.
    Frames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(heard, static_cast<kelvane::SpawnObjectBase*>(ball));

    BallObject* second = SpawnBall({0.0f, 0.0f});
    raised = 0;
    second->OnDestroyAction.Subscribe([&](kelvane::SpawnObjectBase&) { ++raised; });
    // The quit is announced before the world is destroyed, so this destruction belongs to the
    // shutdown and must raise nothing. Swapping the two calls would test an ordinary destruction
    // instead.
    engine::World::SendApplicationQuit();
    engine::World::DestroyAll();
    EXPECT_EQ(raised, 0);
}

}  // namespace
