// How the software target takes a batch apart: rectangles filled directly, other triangles in
// runs by opacity. The pixels must be those the batch drawn as plain triangles gives, in the
// batch's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_vertex.h"
#include "engine/render/renderer.h"

using engine::Color;
using engine::Color32;
using engine::Renderer;
using engine::RenderVertex;
using engine::Vector2;

namespace {

constexpr int kW = 40, kH = 30;
const Color32 kClear{0, 0, 0, 255};

/// The covered pixels of a target, row by row ('#' drawn, '.' not).
std::string Coverage(Renderer& r) {
    std::string out;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) out += r.ReadPixel(x, y) == kClear ? '.' : '#';
        out += '\n';
    }
    return out;
}

/// A quad as two triangles sharing the diagonal from its first corner; colours per corner.
void Quad(Renderer& r, const Vector2 (&c)[4], const Color32 (&colors)[4]) {
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {c[i], colors[i], {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.AddGeometry(v, 4, idx, 6);
}

struct RectCase {
    float x, y, w, h;
};

class SoftwareRectangles : public ::testing::TestWithParam<RectCase> {};

TEST_P(SoftwareRectangles, CoverTheSamePixelsAsTheirTriangles) {
    const RectCase c = GetParam();
    const Vector2 corners[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x + c.w, c.y + c.h}, {c.x, c.y + c.h}};
    const Color32 red{255, 0, 0, 255};
    // One corner a shade off: no longer one colour, so the quad goes out as triangles.
    const Color32 shade{254, 0, 0, 255};
    auto asRect = Renderer::CreateOffscreen(kW, kH);
    auto asTriangles = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(asRect && asTriangles);
    asRect->BeginFrame(Color::Black());
    Quad(*asRect, corners, {red, red, red, red});
    asRect->EndFrame();
    asTriangles->BeginFrame(Color::Black());
    Quad(*asTriangles, corners, {red, red, shade, red});
    asTriangles->EndFrame();
    EXPECT_EQ(Coverage(*asRect), Coverage(*asTriangles));
    EXPECT_NE(Coverage(*asRect).find('#'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Edges, SoftwareRectangles,
                         ::testing::Values(RectCase{2, 3, 10, 5}, RectCase{2.4f, 3.6f, 10.2f, 5.0f},
                                           RectCase{2.5f, 3.5f, 7.0f, 7.0f},
                                           RectCase{-3.7f, -2.2f, 9.1f, 40.0f},
                                           RectCase{30.6f, 0.49f, 20.0f, 0.6f}));

TEST(SoftwareBatches, KeepTheirOrderAcrossRectanglesAndTranslucentTriangles) {
    auto r = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    r->BeginFrame(Color::Black());
    // One batch: an opaque blue rectangle, a half red triangle over its left part, then a
    // half green rectangle over the middle, and an opaque white triangle last.
    r->FillRect(0, 0, 40, 30, {0, 0, 1, 1});
    const Color32 halfRed{255, 0, 0, 128};
    const RenderVertex tri[3] = {{{0, 0}, halfRed, {}}, {{20, 0}, halfRed, {}}, {{0, 30}, halfRed, {}}};
    const int idx[3] = {0, 1, 2};
    r->AddGeometry(tri, 3, idx, 3);
    r->FillRect(2, 2, 20, 4, {0, 1, 0, 0.5f});
    const Color32 white{255, 255, 255, 255};
    const RenderVertex last[3] = {{{30, 20}, white, {}}, {{40, 20}, white, {}}, {{40, 30}, white, {}}};
    r->AddGeometry(last, 3, idx, 3);
    r->EndFrame();
    EXPECT_EQ(r->DrawCalls(), 1);

    auto near = [](Color32 got, Color32 want) {
        auto d = [](int a, int b) { return a > b ? a - b : b - a; };
        return d(got.r, want.r) <= 2 && d(got.g, want.g) <= 2 && d(got.b, want.b) <= 2;
    };
    EXPECT_EQ(r->ReadPixel(30, 10), (Color32{0, 0, 255, 255}));       // blue alone
    EXPECT_TRUE(near(r->ReadPixel(1, 20), {128, 0, 127, 255}));      // red over blue
    EXPECT_TRUE(near(r->ReadPixel(3, 3), {64, 128, 63, 255}));       // then green over both
    EXPECT_TRUE(near(r->ReadPixel(21, 3), {0, 128, 127, 255}));      // green over blue
    EXPECT_EQ(r->ReadPixel(39, 29), white);                           // the last one on top
}

}  // namespace
