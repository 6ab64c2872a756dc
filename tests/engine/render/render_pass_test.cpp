/*
 * Builds small scenes, runs a frame of the world and compares single pixels of the target with the
 * colours expected there. Most scenes rest on the shared fixture, whose camera turns world points
 * into pixels; the sprite tests add a temporary media folder to it, and the window test does its
 * own setup and cleanup. Beyond shapes, sorting and colours, the tests cover overlays,
 * screenshots, frame counts and the hook that ties drawing to the world. Settings made after one
 * frame are seen only once another frame has been drawn.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/png_file.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;
using kelvane_test::kBlue;
using kelvane_test::kGreen;
using kelvane_test::kRed;

namespace {

class RenderPass : public kelvane_test::RenderTest {};

TEST_F(RenderPass, RedCircleFillsCentreAndLeavesCorners) {
    // With radius 2, the point (1.8, 0) is inside, while (1.6, 1.6) is about 2.26 from the centre.
    // That second point tells a circle from its 4 x 4 bounding box.
    MakeShape("ball", EShape::Circle, {0, 0}, kRed)->SetRadius(2.0f);
    Frame();
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, kHeight / 2), C32(kRed));
    EXPECT_EQ(PixelAt({1.8f, 0.0f}), C32(kRed));
    EXPECT_EQ(PixelAt({1.6f, 1.6f}), C32(kBackground));  // outside the radius, inside the box
    for (auto [x, y] :
         {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_EQ(Target().ReadPixel(x, y), C32(kBackground)) << x << "," << y;
}

TEST_F(RenderPass, TransformPlacesScalesAndTurnsShapes) {
    auto* box = MakeShape("bar", EShape::Box, {1.0f, 2.0f}, kGreen);
    box->SetSize({2.0f, 0.5f});
    box->GetTransform().SetLocalRotation(90.0f);
    box->GetTransform().SetLocalScale({1.5f, 1.0f});
    Frame();
    // Turned upright: 3 units tall (2 x 1.5), 0.5 wide, around (1, 2).
    EXPECT_EQ(PixelAt({1.0f, 3.3f}), C32(kGreen));
    EXPECT_EQ(PixelAt({1.0f, 0.7f}), C32(kGreen));
    // Unturned, the bar would span x from -0.5 to 2.5 and cover this point; upright it ends at x =
    // 1.25.
    EXPECT_EQ(PixelAt({1.6f, 2.0f}), C32(kBackground));
    // The top edge is at 2 + 1.5 = 3.5. Together with the hit at 3.3 this shows that the scale
    // stretches the bar along its own length, before the turn.
    EXPECT_EQ(PixelAt({1.0f, 3.8f}), C32(kBackground));
}

// Two overlapping boxes: A (red) made first, then B (blue). Which colour shows.
struct SortCase {
    int layerA, orderA, layerB, orderB;
    bool blueWins;
};

class SortingOrder : public kelvane_test::RenderTest,
                     public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingOrder, DecidesWhichColourWins) {
    const SortCase& c = GetParam();
    // A covers x from -1.5 to 0.5 and B from -0.5 to 1.5, so they share the strip around x = 0.
    // The probes at -1.2 and 1.2 touch one box each and show that the loser is still drawn outside
    // the overlap.
    auto* a = MakeShape("a", EShape::Box, {-0.5f, 0}, kRed);
    auto* b = MakeShape("b", EShape::Box, {0.5f, 0}, kBlue);
    a->SetSize({2, 2});
    b->SetSize({2, 2});
    a->SetSortingLayer(c.layerA);
    a->SetSortingOrder(c.orderA);
    b->SetSortingLayer(c.layerB);
    b->SetSortingOrder(c.orderB);
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(c.blueWins ? kBlue : kRed));
    EXPECT_EQ(PixelAt({-1.2f, 0}), C32(kRed));
    EXPECT_EQ(PixelAt({1.2f, 0}), C32(kBlue));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortingOrder,
                         ::testing::Values(SortCase{0, 0, 0, 0, true},   // creation order
                                           SortCase{0, 5, 0, 0, false},  // higher order on top
                                           SortCase{0, -1, 0, 3, true},
                                           SortCase{1, -9, 0, 9, false},  // layer before order
                                           SortCase{-1, 0, 0, -5, true}));

TEST_F(RenderPass, ColorOverrideWinsAndClearingRestoresBase) {
    auto* s = MakeShape("fx", EShape::Box, {0, 0}, kRed);
    // The override is kept apart from the base colour, so each can change without the other.
    // Clearing it must bring out the base as it is by then, which is blue, not the red the shape
    // was made with.
    s->SetPropertyColor("_Color", kGreen);
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kGreen));
    EXPECT_EQ(s->GetPropertyColor("_Color"), kGreen);
    s->SetColor(kBlue);  // the base changes underneath; the override still wins
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kGreen));
    s->ClearOverrides();
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kBlue));
    EXPECT_FALSE(s->HasPropertyOverride("_Color"));
}

TEST_F(RenderPass, OutlineOnlyLeavesTheInsideAndOverridesItsColour) {
    auto* s = MakeShape("ring", EShape::Box, {0, 0}, kRed);
    s->SetSize({4, 4});
    s->SetFilled(false);
    s->SetOutlineWidth(0.5f);
    s->SetOutlineColor(kBlue);
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kBackground));
    // The box is 4 wide, so x = 2 is its right edge, where the outline band lies. The centre above
    // stays empty although the shape still has a red base colour.
    EXPECT_EQ(PixelAt({2.0f, 0}), C32(kBlue));
    s->SetPropertyColor("_OutlineColor", kGreen);
    Frame();
    EXPECT_EQ(PixelAt({0, 2.0f}), C32(kGreen));
}

TEST_F(RenderPass, ConcavePolygonLeavesItsNotchEmpty) {
    // An L: the square (0..2, 0..2) without its top-right quarter.
    auto* s = MakeShape("l", EShape::Polygon, {0, 0}, kRed);
    s->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    Frame();
    // The first two probes sit in the upright and the foot of the L. The third is the middle of
    // the missing quarter, which lies within the bounding box but must stay unpainted.
    EXPECT_EQ(PixelAt({0.5f, 1.5f}), C32(kRed));
    EXPECT_EQ(PixelAt({1.5f, 0.5f}), C32(kRed));
    EXPECT_EQ(PixelAt({1.5f, 1.5f}), C32(kBackground));
}

TEST_F(RenderPass, LineCapsuleAndRoundedBoxCoverTheirShapes) {
    auto* line = MakeShape("line", EShape::Line, {0, 3}, kRed);
    line->SetPoints({{-2, 0}, {0, 0}, {0, 1}});
    line->SetLineWidth(0.4f);
    auto* cap = MakeShape("cap", EShape::Capsule, {0, -1}, kGreen);
    cap->SetSize({3, 1});
    auto* rb = MakeShape("rb", EShape::RoundedBox, {0, -3.5f}, kBlue);
    rb->SetSize({3, 1.5f});
    rb->SetCornerRadius(0.7f);
    Frame();
    // The points are local to the object at (0, 3), so the line runs from (-2, 3) to (0, 3) and up
    // to (0, 4). With a width of 0.4 it reaches 0.2 to each side, and y = 3.5 is clear of it.
    EXPECT_EQ(PixelAt({-1.0f, 3.0f}), C32(kRed));
    EXPECT_EQ(PixelAt({0.0f, 3.7f}), C32(kRed));
    EXPECT_EQ(PixelAt({-1.0f, 3.5f}), C32(kBackground));
    // The capsule's right end is a half circle of radius 0.5 around (1, -1). The point (1.45,
    // -0.55) is about 0.64 from there, so it is outside, though a 3 x 1 box would hold it.
    EXPECT_EQ(PixelAt({1.3f, -1.0f}), C32(kGreen));
    EXPECT_EQ(PixelAt({1.45f, -0.55f}), C32(kBackground));  // rounded end, not a box corner
    EXPECT_EQ(PixelAt({0, -3.5f}), C32(kBlue));
    // The corner arc is centred at (0.8, -3.45) with radius 0.7, and this point is about 0.92 away
    // from it.
    EXPECT_EQ(PixelAt({1.45f, -2.8f}), C32(kBackground));  // cut corner
}

TEST_F(RenderPass, SkipsDisabledRenderersAndInactiveObjects) {
    auto* off = MakeShape("off", EShape::Box, {-2, 0}, kRed);
    auto* hidden = MakeShape("hidden", EShape::Box, {2, 0}, kRed);
    off->SetEnabled(false);
    hidden->Owner().SetActive(false);
    Frame();
    EXPECT_EQ(PixelAt({-2, 0}), C32(kBackground));
    EXPECT_EQ(PixelAt({2, 0}), C32(kBackground));
    // Skipped renderers must not be counted either, so the pixels alone are not enough here.
    EXPECT_EQ(RenderSystem::LastRendererCount(), 0);
    off->SetEnabled(true);
    hidden->Owner().SetActive(true);
    Frame();
    EXPECT_EQ(PixelAt({-2, 0}), C32(kRed));
    EXPECT_EQ(PixelAt({2, 0}), C32(kRed));
}

TEST_F(RenderPass, ManyShapesGoOutInOneCall) {
    // Shapes, colours and four sorting orders are mixed on purpose: neither a change of shape nor
    // of colour nor of order may split the batch.
    for (int i = 0; i < 200; ++i)
        MakeShape("shape", (i % 2) ? EShape::Circle : EShape::Box,
                  {static_cast<float>(i % 5) - 2.0f, static_cast<float>(i % 9) - 4.0f},
                  (i % 3) ? kRed : kGreen)
            ->SetSortingOrder(i % 4);
    Frame();
    EXPECT_EQ(RenderSystem::LastRendererCount(), 200);
    EXPECT_EQ(Target().DrawCalls(), 1);
}

TEST_F(RenderPass, MissingCameraClearsToBlackAndStillRunsOverlays) {
    MakeShape("ball", EShape::Circle, {0, 0}, kRed);
    // Without an enabled camera the scene is not drawn and the clear colour is black instead of
    // the camera's background. The overlay works in target pixels from the top left, so it needs
    // no camera.
    camera->SetEnabled(false);
    int calls = 0;
    RenderSystem::AddOverlay([&](Renderer& r) {
        ++calls;
        r.FillRect(0, 0, 10, 10, kGreen);
    });
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, kHeight / 2), C32(Color::Black()));
    EXPECT_EQ(Target().ReadPixel(5, 5), C32(kGreen));
}

TEST_F(RenderPass, OverlaysDrawAfterTheSceneInTheirOrder) {
    // Even a sorting order of 1000 keeps the ball below the overlays, since they come after the
    // whole scene.
    MakeShape("ball", EShape::Circle, {0, 0}, kRed)->SetSortingOrder(1000);
    std::vector<int> seen;
    RenderSystem::AddOverlay(
        [&](Renderer& r) {
            seen.push_back(2);
            r.FillRect(0, 0, kWidth, kHeight / 2.0f, kBlue);
        },
        5);
    // Added second but with the lower order, -5 against 5, so it runs first and the blue half
    // covers its green. The returned number is what RemoveOverlay takes.
    int first = RenderSystem::AddOverlay(
        [&](Renderer& r) {
            seen.push_back(1);
            r.FillRect(0, 0, kWidth, kHeight, kGreen);
        },
        -5);
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, 10), C32(kBlue));
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, kHeight - 10), C32(kGreen));
    RenderSystem::RemoveOverlay(first);
    Frame();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
    // Row 85 is just below the blue half, which ends at row 80. With the green overlay gone, the
    // ball shows there again.
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, kHeight / 2 + 5), C32(kRed));
}

TEST_F(RenderPass, TranslucentShapesBlend) {
    MakeShape("glass", EShape::Box, {0, 0}, {1, 0, 0, 0.5f});
    Frame();
    Color32 p = PixelAt({0, 0});
    Color32 bg = C32(kBackground);
    // Half red over the background (51, 102, 153) gives about 153 in red and 76 in blue; the
    // margin of 2 allows for rounding.
    EXPECT_NEAR(p.r, (255 + bg.r) / 2, 2);
    EXPECT_NEAR(p.b, bg.b / 2, 2);
}

// Gives each sprite test a media folder of its own with one small image in it. The folder's name
// holds the test's name, so tests do not share files.
class SpriteTest : public kelvane_test::RenderTest {
protected:
    void SetUp() override {
        // The base must go first: it remembers the current media root, which is then replaced
        // below. In the other order it would remember the temporary folder and restore that.
        RenderTest::SetUp();
        _dir = std::filesystem::temp_directory_path() /
               ("kelvane_sprites_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "sprites");
        MediaPath::SetRoot(_dir.string());
        // A 4x2 image: left half white, right half pure green.
        const std::uint32_t w = 0xFFFFFFFFu, g = 0xFF00FF00u;
        const std::uint32_t pixels[8] = {w, w, g, g, w, w, g, g};
        std::string why;
        ASSERT_TRUE(PngFile::Write((_dir / "sprites" / "half.png").string(), 4, 2, pixels, 16, why))
            << why;
    }
    void TearDown() override {
        // Shuts rendering down and puts the old media root back before the folder it pointed to is
        // deleted.
        RenderTest::TearDown();
        std::filesystem::remove_all(_dir);
    }
    SpriteRenderer* MakeSprite(const std::string& sprite, Color tint) {
        auto* sr = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprite);
        sr->SetSize({4, 2});
        sr->SetColor(tint);
        return sr;
    }
    std::filesystem::path _dir;
};

TEST_F(SpriteTest, DrawsTheImageTintedAndFlipped) {
    // The name has no extension, yet it must find half.png. The tint multiplies each channel:
    // white by magenta stays magenta, and green by magenta leaves opaque black, which still
    // differs from the background.
    auto* sr = MakeSprite("sprites/half", {1, 0, 1, 1});
    Frame();
    EXPECT_EQ(PixelAt({-1.5f, 0}), C32({1, 0, 1, 1}));  // white x magenta
    EXPECT_EQ(PixelAt({1.5f, 0}), C32({0, 0, 0, 1}));   // green x magenta
    sr->SetColor(Color::White());
    sr->SetFlipX(true);
    Frame();
    EXPECT_EQ(PixelAt({-1.5f, 0}), C32(kGreen));
    EXPECT_EQ(PixelAt({1.5f, 0}), C32(Color::White()));
}

TEST_F(SpriteTest, WithoutAnImageDrawsAPlainQuad) {
    LogCapture log;
    MakeSprite("", kRed);
    // A path that climbs out with \"..\" ends like a missing file: a quad in the tint colour and
    // an error in the log.
    auto* outside = MakeSprite("../sprites/half.png", kBlue);
    outside->GetTransform().SetPosition({0, 3});
    auto* missing = MakeSprite("sprites/none.png", kGreen);
    missing->GetTransform().SetPosition({0, -3});
    Frame();
    // The second frame is there for the log counts below; a sprite that tried and reported its
    // image every frame would count 2.
    Frame();
    EXPECT_EQ(PixelAt({1.5f, 0}), C32(kRed));
    EXPECT_EQ(PixelAt({1.5f, 3}), C32(kBlue));
    EXPECT_EQ(PixelAt({1.5f, -3}), C32(kGreen));
    EXPECT_EQ(log.Count(LogLevel::Error, "../sprites/half.png"), 1);  // once, not per frame
    EXPECT_EQ(log.Count(LogLevel::Error, "none.png"), 1);
}

TEST_F(RenderPass, ScreenshotIsAPngOfTheTargetSize) {
    MakeShape("ball", EShape::Circle, {0, 0}, kRed);
    Frame();
    auto path = std::filesystem::temp_directory_path() /
                ("kelvane_shot_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    ASSERT_TRUE(RenderSystem::SaveScreenshot(path.string()));
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::string why;
    ASSERT_TRUE(PngFile::Read(path.string(), w, h, pixels, why)) << why;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Rows are stored one after another, so the centre is at 80 * 90 + 45 = 7245. The word is
    // opaque red with alpha in the top byte.
    EXPECT_EQ(pixels[static_cast<std::size_t>(kHeight / 2 * kWidth + kWidth / 2)], 0xFFFF0000u);
    std::filesystem::remove(path);
}

TEST_F(RenderPass, OnDemandDrawsOnlyTheFramesItSaves) {
    // In this mode the world goes on running but its frames are not drawn; saving a screenshot
    // draws one. The frame counter tells the two apart.
    RenderSystem::SetDrawOnDemand(true);
    auto* ball = MakeShape("ball", EShape::Circle, {0, 0}, kRed);
    const long long drawn = RenderSystem::FramesRendered();
    Frame();
    ball->GetTransform().SetPosition({0, 3});
    Frame();
    EXPECT_EQ(RenderSystem::FramesRendered(), drawn);
    EXPECT_NE(PixelAt({0, 3}), C32(kRed));  // nothing drawn yet
    auto path = std::filesystem::temp_directory_path() /
                ("kelvane_demand_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    // Saving draws the current state of the world into the target, which is why PixelAt can look
    // at it afterwards.
    ASSERT_TRUE(RenderSystem::SaveScreenshot(path.string()));
    std::filesystem::remove(path);
    EXPECT_EQ(RenderSystem::FramesRendered(), drawn + 1);
    // The saved frame shows where the last frame left the ball.
    EXPECT_EQ(PixelAt({0, 3}), C32(kRed));
    EXPECT_EQ(PixelAt({0, 0}), C32(kBackground));
    // Set through a static call, not on the fixture's objects, so the test switches it back before
    // the next one runs.
    RenderSystem::SetDrawOnDemand(false);
}

TEST_F(RenderPass, ScreenshotFailsWithoutTargetOrWritableFile) {
    Frame();
    LogCapture log;
    EXPECT_FALSE(RenderSystem::SaveScreenshot("/nonexistent-folder/x/shot.png"));
    // The second attempt has no target at all. TearDown calls Shutdown again after this, so a
    // repeated call has to be harmless.
    RenderSystem::Shutdown();
    EXPECT_FALSE(RenderSystem::SaveScreenshot("shot.png"));
    EXPECT_GE(log.Count(LogLevel::Error), 2);
}

TEST_F(RenderPass, WorldResetDropsTheHookUntilAttachedAgain) {
    World::Reset();
    // The fixture's pointer has to move to the new camera, because PixelAt maps points through it.
    // The probe is at the centre of the view, so the orthographic size need not be set again.
    camera = SceneObject::Create("cam")->AddComponent<Camera>();
    camera->SetBackgroundColor(kBackground);
    MakeShape("ball", EShape::Circle, {0, 0}, kRed);
    long long before = RenderSystem::FramesRendered();
    Frame();
    EXPECT_EQ(RenderSystem::FramesRendered(), before);
    // World::Reset drops the drawing hook while the target stays in place, so attaching is enough
    // and no new Init call is needed.
    RenderSystem::AttachToWorld();
    Frame();
    EXPECT_EQ(RenderSystem::FramesRendered(), before + 1);
    EXPECT_EQ(PixelAt({0, 0}), C32(kRed));
}

TEST(RenderWindow, DrawsIntoADummyWindow) {
    // The hint is read when the video subsystem starts, so it must be set before that. The dummy
    // driver lets the test run without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 36, 64, 0);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    // Reset comes before InitWindow, since a reset afterwards would drop the drawing hook and no
    // frame would be counted.
    World::Reset();
    ASSERT_TRUE(RenderSystem::InitWindow(w, false));
    EXPECT_FALSE(RenderSystem::GetRenderer()->IsOffscreen());
    EXPECT_EQ(RenderSystem::GetRenderer()->Width(), 36);
    auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
    cam->SetBackgroundColor(kBackground);
    auto* s = SceneObject::Create("ball")->AddComponent<ShapeRenderer>();
    s->SetColor(kRed);
    s->SetRadius(2);
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(RenderSystem::FramesRendered(), 1);
    auto path = std::filesystem::temp_directory_path() /
                ("kelvane_window_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    ASSERT_TRUE(RenderSystem::SaveScreenshot(path.string()));
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::string why;
    ASSERT_TRUE(PngFile::Read(path.string(), width, height, pixels, why)) << why;
    EXPECT_EQ(width, 36);
    EXPECT_EQ(height, 64);
    std::filesystem::remove(path);
    // The renderer draws into this window, so it is shut down before the window is destroyed, and
    // SDL's video subsystem ends last.
    RenderSystem::Shutdown();
    World::Reset();
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
