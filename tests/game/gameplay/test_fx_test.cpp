/*
 * Checks that disabling a TestFX restarts its particle system from nothing, both after the burst
 * has played out and while it still runs.
 */
#include "game/gameplay/test_fx.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::SceneObject;
using kelvane::TestFX;

namespace {

using TestFXTest = gameplay_test::BoardTest;

TEST_F(TestFXTest, DisablingPlaysTheParticleSystemAgainFromTheStart) {
    SceneObject* root = Spawn("fx_board");
    auto* sparks = Get<engine::ParticleSystem>(root, "Sparks");
    Frames(1);
    ASSERT_EQ(sparks->ParticleCount(), 4);
    Frames(90);
    ASSERT_EQ(sparks->ParticleCount(), 0) << "the burst played out";
    ASSERT_FALSE(sparks->IsPlaying());

    // Disabling clears the particles at once, but the burst comes with the next frame, hence 0 and
    // then 4.
    Get<TestFX>(root, "Restarter")->SetEnabled(false);
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_EQ(sparks->ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(sparks->ParticleCount(), 4) << "the first burst again";

    // The component must be enabled again before it can be disabled a second time.
    Frames(5);
    At(root, "Restarter").SetActive(true);
    Get<TestFX>(root, "Restarter")->SetEnabled(true);
    Get<TestFX>(root, "Restarter")->SetEnabled(false);  // while the burst still plays
    EXPECT_EQ(sparks->ParticleCount(), 0) << "cleared";
    Frames(1);
    EXPECT_EQ(sparks->ParticleCount(), 4);
}

}  // namespace
