/*
 * Checks how rectangles laid out in canvas units land on the screen. The expected values follow
 * from anchors, pivot, anchored position, size delta and canvas scale, with y counted upwards from
 * the bottom edge. A parameterised suite repeats one nested layout over several screens; other
 * tests change parents, sizes, transforms or sorting order and query again, so a stale cached
 * layout would show. The last one sets properties through their animation names.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/anim/animated_property.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_fixture.h"

using namespace engine;

namespace {

// x and y are the lower-left corner. The tolerance absorbs float rounding from scales such as 2/3.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected screen pixels per canvas unit
};

class CanvasScaling : public kelvane_test::UITest,
                      public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, StretchedPanelsFillAndAnchoredButtonsKeepTheirScaledSize) {
    const ScreenCase sc = GetParam();
    Screen::SetFallbackSize(sc.width, sc.height);
    Canvas* canvas = MakeCanvas();
    canvas->SetMatchWidthOrHeight(sc.match);
    const float w = static_cast<float>(sc.width), h = static_cast<float>(sc.height), s = sc.scale;
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
    EXPECT_NEAR(canvas->CanvasSize().x, w / s, 0.01f);
    EXPECT_NEAR(canvas->CanvasSize().y, h / s, 0.01f);

    // A panel stretched over the whole canvas covers the screen.
    RectTransform* panel = MakeRect("Panel", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    ExpectRect(panel->ScreenRect(), 0, 0, w, h);
    // A stretched header with insets: 40 units from the sides, 200 tall at the top.
    RectTransform* header =
        MakeRect("Header", *panel, {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, -30}, {-80, 200});
    // The top edge sits 30 units below the parent's, so the bottom is 30 + 200 = 230 units down.
    // The width loses 80 units, 40 on each side because the pivot is centred.
    ExpectRect(header->ScreenRect(), 40 * s, h - 230 * s, w - 80 * s, 200 * s);
    // A button pinned to the bottom centre keeps its 300 x 120 reference size, scaled.
    RectTransform* button =
        MakeRect("Play", *panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {300, 120});
    ExpectRect(button->ScreenRect(), w / 2 - 150 * s, 160 * s, 300 * s, 120 * s);
    // Pinned to the upper-right corner of the header.
    RectTransform* close =
        MakeRect("Close", *header, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100});
    // Offsets add up through the header: its right edge is 40 units in and the button 10 more,
    // giving 50; its top is 30 down and the button 10 more, giving 40.
    ExpectRect(close->ScreenRect(), w - 50 * s - 100 * s, h - 40 * s - 100 * s, 100 * s, 100 * s);
}

// A match of 0 takes the width ratio, 1 the height ratio. For 1080 x 2400 these are 1 and 2400 /
// 1920 = 1.25; a match of 0.5 gives the square root of 1 x 1.25, about 1.118034.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{1080, 1920, 0.0f, 1.0f},         // 9:16, the reference
                      ScreenCase{1080, 2400, 0.0f, 1.0f},         // 9:20 matched by width
                      ScreenCase{1080, 2400, 1.0f, 1.25f},        // 9:20 matched by height
                      ScreenCase{720, 1280, 0.5f, 2.0f / 3},      // a smaller 9:16 screen
                      ScreenCase{1440, 3200, 0.0f, 4.0f / 3},     // a sharper 9:20 screen
                      ScreenCase{1080, 2400, 0.5f, 1.118034f}));  // the geometric blend

class RectLayout : public kelvane_test::UITest {};

TEST_F(RectLayout, RectsFollowChangesOfParentsScreensAndReparenting) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        MakeRect("Panel", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectTransform* fill = MakeRect("Fill", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20});
    // The panel's corner is at (1080 - 600) / 2 = 240 and (1920 - 400) / 2 = 760; a size delta of
    // -20 insets the child by 10 on each side.
    ExpectRect(fill->ScreenRect(), 250, 770, 580, 380);
    const auto stamp = fill->LayoutStamp();

    panel->SetSizeDelta({800, 400});  // the child stretches with its parent
    ExpectRect(fill->ScreenRect(), 150, 770, 780, 380);
    EXPECT_NE(fill->LayoutStamp(), stamp);

    Screen::SetFallbackSize(1080, 2400);  // the canvas grows: the centred panel moves up
    ExpectRect(fill->ScreenRect(), 150, 1010, 780, 380);

    RectTransform* other = MakeRect("Other", *canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
    // The child keeps its anchors and size delta and applies them to the new parent: 100 x 50 less
    // 20 each way is 80 x 30.
    fill->GetTransform().SetParent(&other->GetTransform(), false);
    ExpectRect(fill->ScreenRect(), 10, 10, 80, 30);

    // A query with nothing changed reuses the cache.
    const auto settled = fill->LayoutStamp();
    EXPECT_EQ(fill->LayoutStamp(), settled);
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAndStretchInsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect("Bar", *canvas, {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {}, {0, 50});
    bar->SetSizeWithCurrentAnchors(EAxis::Horizontal, 500);
    EXPECT_NEAR(bar->Rect().width, 500, 0.01f);
    // The anchors span the full 1080 units, so a width of 500 is stored as 500 - 1080 = -580.
    EXPECT_NEAR(bar->SizeDelta().x, -580, 0.01f);
    bar->SetSizeWithCurrentAnchors(EAxis::Vertical, 70);
    EXPECT_NEAR(bar->Rect().height, 70, 0.01f);

    for (Vector2 pivot : {Vector2{0.5f, 0.5f}, Vector2{0, 1}, Vector2{1, 0}}) {
        RectTransform* inset = MakeRect("Inset", *canvas, {}, {}, pivot, {}, {});
        // The insets are left, bottom, right, top; the result must be the same for each pivot.
        inset->Stretch(10, 20, 30, 40);
        ExpectRect(inset->ScreenRect(), 10, 20, 1080 - 40, 1920 - 60);
    }
}

TEST_F(RectLayout, TransformScaleAndRotationTurnTheRectAboutItsPivot) {
    Canvas* canvas = MakeCanvas();
    // Pivot at the lower-left corner, placed at (100, 100) on the screen.
    RectTransform* box = MakeRect("Box", *canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    box->GetTransform().SetLocalScale({2, 2});
    ExpectRect(box->ScreenRect(), 100, 100, 400, 200);
    EXPECT_TRUE(box->ContainsScreenPoint({450, 250}));

    box->GetTransform().SetLocalScale({1, 1});
    box->GetTransform().SetLocalRotation(90);  // counter-clockwise: the box now points up
    auto c = box->WorldCorners();
    // The corner at (200, 0) from the pivot turns to (0, 200), which is (100, 300) on the screen.
    // The rectangle checked below is the upright bounds of the turned box.
    EXPECT_NEAR(c[3].x, 100, 0.01f);  // lower-right corner went above the pivot
    EXPECT_NEAR(c[3].y, 300, 0.01f);
    ExpectRect(box->ScreenRect(), 0, 100, 100, 200);
    EXPECT_TRUE(box->ContainsScreenPoint({50, 250}));
    EXPECT_FALSE(box->ContainsScreenPoint({250, 150}));

    // The Transform's own position is not part of UI placement.
    box->GetTransform().SetLocalPosition({500, 500});
    ExpectRect(box->ScreenRect(), 0, 100, 100, 200);

    // A zero scale can't be inverted to map a point back, so even the pivot itself must count as a
    // miss.
    box->GetTransform().SetLocalScale({0, 0});
    EXPECT_FALSE(box->ContainsScreenPoint({100, 100}));
}

TEST_F(RectLayout, SortingOrderDecidesTheDrawingOrderOfRootCanvases) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Canvas* nested = MakeCanvas("Nested", 9);
    nested->GetTransform().SetParent(&bottom->GetTransform(), false);
    EXPECT_FALSE(nested->IsRootCanvas());
    // Lower orders come first and so are drawn beneath. The nested canvas is left out despite its
    // order of 9.
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{bottom, top}));
    bottom->SetSortingOrder(7);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{top, bottom}));
    top->Owner().SetActive(false);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{bottom}));
    // A nested canvas lays out under its parent, not over the screen.
    nested->GetComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    ExpectRect(nested->GetComponent<RectTransform>()->ScreenRect(), 5, 5, 10, 10);
}

TEST_F(RectLayout, AnimationClipsCanDriveUIPropertiesByName) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Icon", *canvas, {0, 0}, {100, 100});
    auto* group = img->Owner().AddComponent<CanvasGroup>();
    SceneObject& o = img->Owner();
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "RectTransform.anchoredPosition.x", 50));
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "RectTransform.anchoredPosition.y", -20));
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "RectTransform.sizeDelta.x", 300));
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "RectTransform.sizeDelta.y", 40));
    // The image is anchored to the canvas centre, so its middle moves to (590, 940); half of 300 x
    // 40 is taken off to reach the corner.
    ExpectRect(img->GetRectTransform()->ScreenRect(), 540 + 50 - 150, 960 - 20 - 20, 300, 40);
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "CanvasGroup.alpha", 0.25f));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "Image.fillAmount", 0.5f));
    EXPECT_FLOAT_EQ(img->FillAmount(), 0.5f);
    EXPECT_TRUE(AnimatedProperty::SetColor(o, "Graphic.color", {1, 0, 0, 1}));
    EXPECT_TRUE(AnimatedProperty::SetFloat(o, "Graphic.color.a", 0.5f));
    EXPECT_EQ(img->GetColor(), (Color{1, 0, 0, 0.5f}));
    // The canvas object has no Image, so the name finds no target and the call reports false.
    EXPECT_FALSE(AnimatedProperty::SetFloat(canvas->Owner(), "Image.fillAmount", 1));
}

}  // namespace
