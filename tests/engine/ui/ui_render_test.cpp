#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/font.h"
#include "engine/render/media_path.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "ui_test_fixture.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 270 x 480 offscreen screen: a quarter of the reference, so 4 canvas units per pixel.
class UIRender : public kelvane_test::UITest {
protected:
    static constexpr int kW = 270, kH = 480;

    void SetUp() override {
        UITest::SetUp();
        _root = MediaPath::Root();
        _dir = std::filesystem::temp_directory_path() /
               ("kelvane_ui_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir / "sprites");
        MediaPath::SetRoot(_dir.string());  // no fonts folder: the system font is the default
        Font::ClearCache();
        ASSERT_TRUE(RenderSystem::InitOffscreen(kW, kH));
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UITest::TearDown();
        MediaPath::SetRoot(_root);
        Font::ClearCache();
        std::filesystem::remove_all(_dir);
    }

    /// The pixel at a screen point (origin bottom-left).
    Color32 At(int x, int y) { return RenderSystem::GetRenderer()->ReadPixel(x, kH - 1 - y); }
    static bool Is(Color32 c, Color want, int tolerance = 6) {
        Color32 w = Color32::From(want);
        return std::abs(c.r - w.r) <= tolerance && std::abs(c.g - w.g) <= tolerance &&
               std::abs(c.b - w.b) <= tolerance;
    }
    static bool Ink(Color32 c) { return c.r > 40 || c.g > 40 || c.b > 40; }

    /// Columns and rows (screen) holding ink, as [x0, x1] x [y0, y1]; x1 < x0 when none.
    Rect InkBounds() {
        int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Ink(At(x, y))) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0)};
    }

    Canvas* canvas = nullptr;
    std::filesystem::path _dir;

private:
    std::string _root;
};

TEST_F(UIRender, ALabelDrawsItsTextInsideItsRectangle) {
    auto* rt =
        MakeRect("Title", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    auto* label = rt->Owner().AddComponent<Label>();
    label->SetText("Привет, мир");
    label->SetFontSize(120);  // 30 pixels on this screen
    label->SetColor(kRed);
    Frame();
    const Rect box = rt->ScreenRect();  // 250 x 75 pixels around the centre
    Rect ink = InkBounds();
    ASSERT_GE(ink.width, 0.0f) << "the label drew nothing";
    EXPECT_GT(ink.width, 80.0f);  // eleven letters at 30 px
    EXPECT_GT(ink.height, 12.0f);
    EXPECT_TRUE(box.Contains(ink.Min()) && box.Contains(ink.Max()));
    EXPECT_LT(std::abs(ink.Center().x - box.Center().x), 4.0f);  // centred
    EXPECT_LT(std::abs(ink.Center().y - box.Center().y), 6.0f);
    int red = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) red += Is(At(x, y), kRed, 40);
    EXPECT_GT(red, 60);

    label->SetAlignment(ETextAlign::Left);
    label->SetVerticalAlignment(EVerticalAlign::Top);
    Frame();
    ink = InkBounds();
    EXPECT_LT(ink.x - box.x, 4.0f);
    EXPECT_LT((box.y + box.height) - (ink.y + ink.height), 12.0f);

    // Best fit shrinks a long text into a small box.
    label->SetText("Очень длинная надпись, которая не помещается");
    rt->SetSizeDelta({400, 120});
    label->SetBestFit(true);
    label->SetMinFontSize(10);
    label->SetMaxFontSize(200);
    Frame();
    EXPECT_LT(label->DrawnFontSize(), 100);
    EXPECT_GE(label->DrawnFontSize(), 10);
    ink = InkBounds();
    const Rect small = rt->ScreenRect();
    EXPECT_GE(ink.x, small.x - 1);
    EXPECT_LE(ink.x + ink.width, small.x + small.width + 1);
    EXPECT_GE(ink.y, small.y - 1);
    EXPECT_LE(ink.y + ink.height, small.y + small.height + 1);
}

TEST_F(UIRender, ImagesDrawTheirShapesFillsAndGroupOpacityInHierarchyOrder) {
    MakeImage("Square", *canvas, {-300, 400}, {400, 400}, kGreen);
    Image* cover = MakeImage("Cover", *canvas, {-300, 400}, {200, 200}, kBlue);  // drawn after
    Image* circle = MakeImage("Circle", *canvas, {300, 400}, {400, 400}, kBlue);
    circle->SetShape(EImageShape::Circle);
    Image* rounded = MakeImage("Rounded", *canvas, {300, -200}, {400, 400}, kGreen);
    rounded->SetShape(EImageShape::RoundedRect);
    rounded->SetCornerRadius(120);
    Image* bar = MakeImage("Bar", *canvas, {-300, -200}, {400, 100}, kRed);
    bar->SetFillAmount(0.5f);
    Image* faded = MakeImage("Faded", *canvas, {0, -600}, {200, 200}, Color::White());
    faded->Owner().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Frame();
    // Square: centre at screen (60, 340), the cover over its middle.
    EXPECT_TRUE(Is(At(60, 340), kBlue));
    EXPECT_TRUE(Is(At(20, 300), kGreen));
    // Circle centred at (210, 340), radius 50: centre filled, the box's corner empty.
    EXPECT_TRUE(Is(At(210, 340), kBlue));
    EXPECT_FALSE(Ink(At(163, 293)));
    // Rounded box centred at (210, 190), radius 30 px: corner empty, edge middle filled.
    EXPECT_FALSE(Ink(At(162, 142)));
    EXPECT_TRUE(Is(At(162, 190), kGreen));
    // Half-filled bar centred at (60, 190), 100 x 25 px: left half red, right half empty.
    EXPECT_TRUE(Is(At(20, 190), kRed));
    EXPECT_FALSE(Ink(At(100, 190)));
    bar->SetFillOrigin(EFillOrigin::Right);
    // Half opacity over black: mid grey.
    Frame();
    EXPECT_FALSE(Ink(At(20, 190)));
    EXPECT_TRUE(Is(At(100, 190), kRed));
    EXPECT_TRUE(Is(At(135, 90), Color{0.5f, 0.5f, 0.5f, 1}, 3));

    // A higher canvas covers a lower one made later.
    Canvas* top = MakeCanvas("Top", 3);
    Canvas* under = MakeCanvas("Under", 1);
    MakeImage("TopImage", *top, {0, 0}, {100, 100}, kRed);
    MakeImage("UnderImage", *under, {0, 0}, {100, 100}, kGreen);
    cover->Owner().SetActive(false);
    Frame();
    EXPECT_TRUE(Is(At(135, 240), kRed));
    EXPECT_TRUE(Is(At(60, 340), kGreen));  // the deactivated cover is gone
}

TEST_F(UIRender, AnOpaqueImageOverTheScreenHidesWhatIsBelowAndKeepsItsTextReady) {
    auto* rt =
        MakeRect("Title", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 300});
    auto* label = rt->Owner().AddComponent<Label>();
    label->SetText("Hidden");
    label->SetFontSize(120);
    label->SetColor(kRed);
    Canvas* top = MakeCanvas("Top", 5);
    Image* cover = MakeImage("Cover", *top, {0, 0}, {1080, 1920}, kBlue);
    Renderer& r = *RenderSystem::GetRenderer();

    // Covered: only the cover shows, and the label below is rasterised without being drawn.
    Frame();
    EXPECT_TRUE(Is(At(kW / 2, kH / 2), kBlue));
    EXPECT_GT(r.TextsRasterised(), 0);
    const auto rasterised = r.TextsRasterised();

    // A see-through cover is no cover: the label shows through it.
    cover->SetColor({0, 0, 1, 0.5f});
    Frame();
    int reddish = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) reddish += At(x, y).r > 60;
    EXPECT_GT(reddish, 30);

    // Uncovered after many frames, the label shows with the text it kept ready.
    cover->SetColor(kBlue);
    Frames(300);
    cover->Owner().SetActive(false);
    Frame();
    EXPECT_EQ(r.TextsRasterised(), rasterised);
    int red = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) red += Is(At(x, y), kRed, 40);
    EXPECT_GT(red, 60);
}

TEST_F(UIRender, AMaskClipsItsChildrenForDrawingAndForThePointer) {
    Image* view = MakeImage("View", *canvas, {0, 0}, {400, 400}, kBlue);
    view->Owner().AddComponent<Mask>();
    Image* big = MakeImage("Big", *view, {0, 0}, {1000, 1000}, kRed);
    Frame();
    EXPECT_TRUE(Is(At(135, 240), kRed));  // inside the mask
    EXPECT_FALSE(Ink(At(135, 320)));      // inside the child, outside the mask
    EXPECT_EQ(EventSystem::Raycast({135, 240}), big);
    EXPECT_EQ(EventSystem::Raycast({135, 320}), nullptr);

    // Nested masks clip to their overlap; a hidden mask graphic still stops the pointer.
    Image* inner = MakeImage("Inner", *view, {200, 0}, {400, 100}, kGreen);
    inner->Owner().AddComponent<Mask>();
    MakeImage("Deep", *inner, {0, 0}, {1000, 1000}, Color::White());
    view->Owner().GetComponent<Mask>()->SetShowMaskGraphic(false);
    big->Owner().SetActive(false);
    Frame();
    EXPECT_TRUE(Is(At(170, 240), Color::White()));  // in both masks
    EXPECT_FALSE(Ink(At(100, 240)));                // in the outer mask, left of the inner one
    EXPECT_FALSE(Ink(At(200, 240)));                // in the inner mask, right of the outer one
    EXPECT_EQ(EventSystem::Raycast({100, 240}), view);

    // After the canvas, the whole target can be drawn on again.
    int seen = -1;
    RenderSystem::AddOverlay(
        [&](Renderer& r) {
            r.FillRect(0, 0, 10, 10, kGreen);
            r.Flush();
            seen = r.ReadPixel(5, 5).g;
        },
        100);
    Frame();
    EXPECT_EQ(seen, 255);
}

TEST_F(UIRender, ASpriteStretchesOverTheRectAndFillsCropIt) {
    {
        // A 2 x 1 picture: red on the left, green on the right.
        auto r = Renderer::CreateOffscreen(2, 1);
        ASSERT_NE(r, nullptr);
        r->BeginFrame(Color::Clear());
        r->FillRect(0, 0, 1, 1, kRed);
        r->FillRect(1, 0, 1, 1, kGreen);
        r->EndFrame();
        ASSERT_TRUE(r->SavePng((_dir / "sprites" / "duo.png").string()));
    }
    Image* img = MakeImage("Duo", *canvas, {0, 0}, {800, 200}, Color::White());
    img->SetSprite("sprites/duo");
    Frame();
    EXPECT_TRUE(Is(At(45, 240), kRed, 20));
    EXPECT_TRUE(Is(At(225, 240), kGreen, 20));
    img->SetFillAmount(0.5f);
    Frame();
    EXPECT_TRUE(Is(At(45, 240), kRed, 20));
    EXPECT_FALSE(Ink(At(225, 240)));
    // Mirrored by a negative scale, the picture flips.
    img->SetFillAmount(1.0f);
    img->GetTransform().SetLocalScale({-1, 1});
    Frame();
    EXPECT_TRUE(Is(At(45, 240), kGreen, 20));
    EXPECT_TRUE(Is(At(225, 240), kRed, 20));
    img->GetTransform().SetLocalScale({1, 1});
    // A missing sprite leaves the plain colour.
    img->SetSprite("sprites/none");
    img->SetColor(kBlue);
    Frame();
    EXPECT_TRUE(Is(At(45, 240), kBlue));
}

}  // namespace
