/*
 * Checks the hinge joint by building small scenes, running frames or fixed steps, and comparing
 * the joint's angle with where the bodies really ended up. The fixture's base class resets the
 * engine around each test, so every scene starts empty. Physics results are read only after
 * stepping and with tolerances, since the solver settles near a limit rather than exactly on it.
 */
#include "engine/physics/hinge_joint2d.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class HingeJoint2DTest : public PhysicsTest {
protected:
    // A plank pinned to the world at its left end; gravity swings its right end down.
    HingeJoint2D* Plank(float lower, float upper) {
        // The centre is at x = 1 and the anchor is 1 to its left, so the pin sits at (0, 5). The
        // weight hangs to the right of it, which makes the swing clockwise and the angle negative.
        auto* plank = Box({1, 5}, {2, 0.2f}, 0.0f, "Plank");
        _plank = plank;
        plank->AddComponent<Rigidbody2D>();
        auto* hinge = plank->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1, 0});
        hinge->SetLimits(lower, upper);
        hinge->SetUseLimits(true);
        return hinge;
    }
    SceneObject* _plank = nullptr;
};

TEST_F(HingeJoint2DTest, LimitsHoldUntilSwitchedOffInPlay) {
    HingeJoint2D* hinge = Plank(-10, 10);
    Frames(60);
    EXPECT_NEAR(hinge->JointAngle(), -10.0f, 1.0f);
    // The two agree only because the plank starts unrotated, making its reference angle 0.
    EXPECT_NEAR(_plank->GetTransform().Rotation(), hinge->JointAngle(), 1e-3f);
    // The pinned end stays on the pin.
    EXPECT_NEAR(Vector2::Distance(_plank->GetTransform().TransformPoint({-1, 0}), {0, 5}), 0.0f,
                0.01f);

    hinge->SetUseLimits(false);
    Frames(30);
    EXPECT_LT(hinge->JointAngle(), -45.0f);
    hinge->SetUseLimits(true);  // back on: pushed back towards the limits again
    Frames(120);
    EXPECT_GT(hinge->JointAngle(), -15.0f);
}

TEST_F(HingeJoint2DTest, AnglesCountFromTheInitialRotation) {
    auto* part = Box({0, 0}, {2, 0.2f}, 40.0f, "Part");
    part->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    auto* hinge = part->AddComponent<HingeJoint2D>();
    hinge->SetUseMotor(true);
    hinge->SetMotorSpeed(90.0f);
    hinge->SetLimits(0.0f, 30.0f);
    hinge->SetUseLimits(true);
    // The starting rotation of 40 counts as joint angle 0, so the upper limit of 30 stops the part
    // at a world rotation of 70.
    EXPECT_NEAR(hinge->ReferenceAngle(), 40.0f, 1e-3f);
    EXPECT_NEAR(hinge->JointAngle(), 0.0f, 1e-3f);
    Frames(60);
    EXPECT_NEAR(hinge->JointAngle(), 30.0f, 0.5f);
    EXPECT_NEAR(part->GetTransform().Rotation(), 70.0f, 0.5f);
}

TEST_F(HingeJoint2DTest, ConnectedBodyCarriesThePart) {
    auto* arm = Box({0, 0}, {4, 0.2f}, 0.0f, "Arm");
    Rigidbody2D* armRb = arm->AddComponent<Rigidbody2D>();
    armRb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* wheel = Box({2, 0}, {0.5f, 0.5f}, 0.0f, "Wheel");
    wheel->AddComponent<Rigidbody2D>();
    auto* hinge = wheel->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(armRb);
    // The wheel's origin lies at x = 2 and the arm's at 0, giving 2 in the arm's space.
    EXPECT_NEAR(hinge->ConnectedAnchor().x, 2.0f, 1e-4f);
    // One step follows each target, 2 degrees further on: 45 of them make 90, carrying the end
    // from (2, 0) to (0, 2).
    for (int i = 1; i <= 45; ++i) {
        armRb->MoveRotation(2.0f * static_cast<float>(i));
        Steps(1);
    }
    // The wheel hangs on the arm's end, which has turned a quarter round.
    EXPECT_NEAR(wheel->GetTransform().Position().x, 0.0f, 0.05f);
    EXPECT_NEAR(wheel->GetTransform().Position().y, 2.0f, 0.05f);
}

TEST_F(HingeJoint2DTest, JointComesBackWithItsBody) {
    HingeJoint2D* hinge = Plank(-10, 10);
    ASSERT_NE(hinge->Joint(), nullptr);
    _plank->SetActive(false);
    // The component outlives its joint, so its limits still apply once the plank is active again.
    EXPECT_EQ(hinge->Joint(), nullptr);
    _plank->SetActive(true);
    EXPECT_NE(hinge->Joint(), nullptr);
    Frames(60);
    EXPECT_NEAR(hinge->JointAngle(), -10.0f, 1.0f);
}

TEST_F(HingeJoint2DTest, MissingBodyIsReportedOnce) {
    LogCapture log;
    auto* o = SceneObject::Create("Loose");
    auto* hinge = o->AddComponent<HingeJoint2D>();
    // Several frames pass so that an error repeated per step would push the count above 1.
    Frames(5);
    EXPECT_EQ(hinge->Joint(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Loose"), 1);
}

}  // namespace
