/*
 * Drops a body onto a tilted trampoline and measures what the kick adds to its velocity. Every
 * landing is played twice in fresh worlds, once as the test wants it and once with a coefficient
 * of 0, so gravity and the bounce cancel out in the difference. The same landing also counts the
 * success haptics and the entries into the animator's Push state.
 */
#include "game/gameplay/trampoline.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/foundation/saves.h"
#include "game/gameplay/collision_detector.h"
#include "tests/game/gameplay/board_fixture.h"

using engine::EHapticPattern;
using engine::SceneObject;
using engine::Vector2;
using kelvane::CollisionDetector;
using kelvane::Saves;
using kelvane::Trampoline;

namespace {

struct KickCase {
    const char* name;
    // Velocity the kick adds along the trampoline's normal.
    float coeff;
    float angle;    // of the trampoline, degrees
    int vibration;  // Saves::VibrationSetting
    bool box;       // a crate instead of a ball lands
};

class TrampolineKickTest : public gameplay_test::BoardTest,
                           public ::testing::WithParamInterface<KickCase> {
protected:
    struct Landing {
        bool hit = false;
        Vector2 velocity;  // of the body right after the first touch's notices
        int successHaptics = 0;
        int pushEntries = 0;
    };

    // Drops the body onto the trampoline in a fresh world and stops after the step of the
    // first touch.
    Landing Land(float coeff, const KickCase& c, bool trampolineOn = true) {
        // Both runs start from an empty world and an empty haptics record, so the counts belong to
        // this landing alone.
        Clean();
        haptics->Clear();
        SceneObject* root = Build("trampoline_board");
        const Vector2 up = Vector2::Up().Rotated(c.angle);
        At(root, "Trampoline").GetTransform().SetRotation(c.angle);
        SceneObject& body = At(root, "Body");
        // The body starts 1.5 units out along the tilted normal.
        body.GetTransform().SetPosition(up * 1.5f);
        if (c.box) {
            // Removed at once, so the crate never goes into play with both shapes.
            SceneObject::DestroyImmediate(body.GetComponent<engine::CircleCollider2D>());
            body.AttachComponent(std::make_unique<engine::BoxCollider2D>(), false);
            body.GetComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        }
        Get<Trampoline>(root, "Trampoline")->SetCoeff(coeff);
        Get<Trampoline>(root, "Trampoline")->SetEnabled(trampolineOn);
        Play(root);
        Saves::VibrationSetting().SetValue(c.vibration);

        Landing out;
        auto* animator = Get<engine::Animator>(root, "Trampoline/Pad");
        animator->OnStateEntered.Subscribe([&out](const std::string& s) { out.pushEntries += s == "Push"; });
        // Subscribed after the trampoline, so it sees the body once kicked.
        Get<CollisionDetector>(root, "Trampoline/Pad")->CollisionEnterEvent.Subscribe(
            [&out](const engine::Collision2D&) { out.hit = true; });
        auto* rb = body.GetComponent<engine::Rigidbody2D>();
        // With a mass of 1 an impulse and the velocity change it causes are the same number, so
        // the coefficient can be compared with velocities.
        EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
        // One fixed step per frame, so nothing moves between the notice and the reading.
        FramesUntil([&] { return out.hit; }, 300, engine::Time::FixedDeltaTime());
        out.velocity = rb->Velocity();
        out.successHaptics = haptics->Count(EHapticPattern::Success);
        Frames(2);  // the animator takes the trigger in its next update
        return out;
    }
};

TEST_P(TrampolineKickTest, ChangesVelocityByCoeffAwayFromTheSurfaceAndPushes) {
    const KickCase& c = GetParam();
    const Landing kicked = Land(c.coeff, c);
    const Landing plain = Land(0.0f, c);  // the same landing without a kick
    ASSERT_TRUE(kicked.hit);
    ASSERT_TRUE(plain.hit);

    const Vector2 change = kicked.velocity - plain.velocity;
    // A coefficient of 2.5 at -20 degrees, for example, must add about 2.35 upward and 0.86
    // sideways.
    const Vector2 away = Vector2::Up().Rotated(c.angle) * c.coeff;
    EXPECT_NEAR(change.x, away.x, 1e-3f);
    EXPECT_NEAR(change.y, away.y, 1e-3f);
    EXPECT_EQ(kicked.successHaptics, c.vibration >= 1 ? 1 : 0);
    // The plain landing cleared the record when it began, so this counts its patterns: a kick of 0
    // still gives the one haptic when vibration is on.
    EXPECT_EQ(haptics->Played().size(), static_cast<std::size_t>(kicked.successHaptics))
        << "no other pattern plays";
    EXPECT_EQ(kicked.pushEntries, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Landings, TrampolineKickTest,
    ::testing::Values(KickCase{"FlatVibrationOff", 1.0f, 0.0f, 0, false},
                      KickCase{"SlopeVibrationOn", 1.0f, 30.0f, 1, false},
                      KickCase{"StrongSteepVibrationTwo", 2.5f, -20.0f, 2, false},
                      KickCase{"CrateIsKickedToo", 1.5f, 0.0f, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrampolineKickTest, DisabledTrampolineNeitherKicksNorPushes) {
    // Vibration is on, so a missing haptic comes from the disabled trampoline and not from the
    // setting.
    const KickCase c{"", 2.0f, 0.0f, 1, false};
    const Landing off = Land(2.0f, c, false);
    const Landing plain = Land(0.0f, c);
    ASSERT_TRUE(off.hit);
    // Without the component the body must leave as it does after a kick of 0, with nothing but its
    // own bounce.
    EXPECT_NEAR((off.velocity - plain.velocity).Magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(off.successHaptics, 0);
    EXPECT_EQ(off.pushEntries, 0);
}

}  // namespace
