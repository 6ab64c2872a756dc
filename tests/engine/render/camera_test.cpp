/*
 * Checks how a camera converts points between world, viewport and screen, and which camera counts
 * as the main one. The conversion tests run once for each target size and camera pose, against an
 * offscreen target that must exist before the camera is asked for pixel sizes. The main-camera
 * tests need no target and work on the world's list of cameras, so the world is reset around each
 * of them.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// One run's setup: the target's size in pixels, then the camera's position and its rotation in
// degrees.
struct TargetCase {
    int width, height;
    Vector2 cameraPosition;
    float cameraRotation;
};

class CameraConversion : public ::testing::TestWithParam<TargetCase> {
protected:
    void SetUp() override {
        World::Reset();
        Statics::ResetAll();
        Time::Reset();
        ASSERT_TRUE(RenderSystem::InitOffscreen(GetParam().width, GetParam().height));
        cam = SceneObject::Create("cam")->AddComponent<Camera>();
        // The size is half the visible height, so the view is 12 units tall. On a 1080 by 1920
        // target one unit is 1920 / 12 = 160 pixels.
        cam->SetOrthographicSize(6.0f);
        cam->GetTransform().SetPosition(GetParam().cameraPosition);
        cam->GetTransform().SetRotation(GetParam().cameraRotation);
    }
    void TearDown() override {
        RenderSystem::Shutdown();
        World::Reset();
    }
    Camera* cam = nullptr;
};

void ExpectNear(Vector2 a, Vector2 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_P(CameraConversion, RoundTripsBetweenWorldViewportAndScreen) {
    const auto& c = GetParam();
    EXPECT_EQ(cam->PixelWidth(), c.width);
    EXPECT_EQ(cam->PixelHeight(), c.height);
    EXPECT_FLOAT_EQ(cam->Aspect(), static_cast<float>(c.width) / c.height);
    for (Vector2 w : {Vector2{0, 0}, Vector2{1.5f, -2.25f}, Vector2{-7, 11}, Vector2{0.01f, 30}}) {
        // World results are held to 1e-4 units and the screen results below to 1e-2 pixels. The
        // looser bound fits the larger numbers: at 160 pixels a unit, 1e-4 units is already 0.016
        // pixels. Points outside the view are included because the conversions don't clamp.
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w, 1e-4f);
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 1e-4f);
    }
    for (Vector2 s :
         {Vector2{0, 0}, Vector2{static_cast<float>(c.width), static_cast<float>(c.height)},
          Vector2{12.5f, 900.0f}})
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 1e-2f);
}

TEST_P(CameraConversion, ViewSpansSizeUpAndAspectAcross) {
    const auto& c = GetParam();
    const Vector2 p = c.cameraPosition;
    // The camera's own axes in the world. With them the expected corners hold for the turned case
    // too, where the view's edges are not parallel to the world's.
    const Vector2 up = Vector2::Up().Rotated(c.cameraRotation);
    const Vector2 right = Vector2::Right().Rotated(c.cameraRotation);
    // Half the height times the aspect ratio: 6 * 1080 / 1920 = 3.375 units, or 2.7 on the 900 by
    // 2000 target.
    const float halfWidth = 6.0f * c.width / c.height;
    ExpectNear(cam->WorldToViewportPoint(p), {0.5f, 0.5f}, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint(p + up * 6.0f), {0.5f, 1.0f}, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint(p - right * halfWidth - up * 6.0f), {0.0f, 0.0f}, 1e-5f);
    // Screen points grow upwards from the bottom left, so the top-right corner is (width, height).
    // WorldToPixel counts rows from the top, and the same corner there has y = 0.
    ExpectNear(cam->WorldToScreenPoint(p + right * halfWidth + up * 6.0f),
               {static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2f);
    // The render pass maps the same point to the top-right pixel corner.
    ExpectNear(cam->WorldToPixel().Apply(p + right * halfWidth + up * 6.0f),
               {static_cast<float>(c.width), 0.0f}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Targets, CameraConversion,
                         ::testing::Values(TargetCase{1080, 1920, {0, 0}, 0},     // 9:16
                                           TargetCase{1080, 2400, {0, 0}, 0},     // 9:20
                                           TargetCase{720, 1280, {3, -4}, 0},     // 9:16, moved
                                           TargetCase{900, 2000, {-2, 5}, 30}));  // 9:20, turned

class MainCamera : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(MainCamera, PrefersTheTaggedCameraThenTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = SceneObject::Create("a")->AddComponent<Camera>();
    auto* second = SceneObject::Create("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    second->Owner().SetTag("MainCamera");
    // The tag wins over creation order, but only while its camera is usable: disabling the
    // component brings back the first camera.
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // An inactive owner rules its camera out just as a disabled component does. With both cameras
    // out, the answer is null.
    first->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject::DestroyImmediate(&second->Owner());
    first->Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), first);
}

TEST_F(MainCamera, WithoutTargetUsesTheFallbackScreen) {
    auto* cam = SceneObject::Create("a")->AddComponent<Camera>();
    Screen::SetFallbackSize(900, 2000);
    EXPECT_EQ(cam->PixelWidth(), 900);
    // The size was never set on this camera, so 5 is the default half height, and 5 * 900 / 2000
    // gives 2.25.
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 5.0f * 900 / 2000);
    // The fallback size is static and TearDown resets only the world, so it is set again here lest
    // the next test see 900 by 2000.
    Screen::SetFallbackSize(1080, 1920);
}

}  // namespace
