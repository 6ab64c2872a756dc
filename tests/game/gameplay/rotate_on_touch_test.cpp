/*
 * Drops a ball onto a shipped spinner and checks that its hinge keeps its limits while nothing
 * touches the part, then loses them and lets it turn once hit.
 */
#include "game/gameplay/rotate_on_touch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/scene_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/ball_object.h"
#include "tests/game/levels/levels_fixture.h"

namespace levelstest {
namespace {

TEST_F(LevelsTest, AHingedPartKeepsItsLimitsUntilHitThenSpinsFreely) {
    LoadScene("Place");
    auto* part = engine::Instantiate(
        engine::ResourceStore::LoadComponent<kelvane::RotateOnTouch>("templates/pieces/spinner"));
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->PartCollider(), nullptr);
    auto* hinge = part->GetComponent<engine::HingeJoint2D>();
    // Lets the part stand alone first, so limits that dropped without a hit would show here.
    Frames(30);
    EXPECT_TRUE(hinge->UseLimits());

    // A ball dropped on one end of the blade.
    auto* ball = engine::Instantiate(
        engine::ResourceStore::LoadComponent<kelvane::BallObject>("templates/pieces/ball"));
    // A hit 0.8 to the side turns the blade about its hinge instead of just pushing on it.
    ball->SetPos({0.8f, 1.0f});
    ball->SetActive(true);
    Frames(60);
    EXPECT_FALSE(hinge->UseLimits());
    EXPECT_GT(std::fabs(part->GetComponent<engine::Rigidbody2D>()->Rotation()), 5.0f);
}

}  // namespace
}  // namespace levelstest
