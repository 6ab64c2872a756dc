// The software target leaves its clear out when an opaque rectangle covers the whole target
// first: a player must see the same pixels as with the clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/render/png_file.h"
#include "engine/render/renderer.h"

using engine::Color;
using engine::Color32;
using engine::Renderer;

namespace {

constexpr int kW = 24, kH = 16;

/// A 2x1 texture: a green texel and a white one (ARGB).
std::string WriteTexture() {
    const std::uint32_t argb[2] = {0xff00ff00, 0xffffffff};
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvane-clear-test-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    std::string why;
    EXPECT_TRUE(engine::PngFile::Write(path, 2, 1, argb, 8, why)) << why;
    return path;
}

bool Near(Color32 a, Color32 b) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= 2 && d(a.g, b.g) <= 2 && d(a.b, b.b) <= 2 && d(a.a, b.a) <= 2;
}

struct ClearCase {
    const char* name;
    float x, y, w, h;
    Color fill;
    bool clip;
    Color32 atCorner;  // the pixel at (0, 0) once the frame is drawn
};

class SoftwareClear : public ::testing::TestWithParam<ClearCase> {};

// Each case follows a frame that filled the whole target with red: whatever the frame does
// not cover shows the clear colour, never the frame before.
TEST_P(SoftwareClear, ShowsTheClearColourWhereverTheFrameDoesNotDraw) {
    const ClearCase c = GetParam();
    auto r = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    r->BeginFrame(Color::Black());
    r->FillRect(0, 0, kW, kH, {1, 0, 0, 1});
    r->EndFrame();
    ASSERT_EQ(r->ReadPixel(0, 0), (Color32{255, 0, 0, 255}));

    r->BeginFrame(Color{0, 0, 1, 1});
    if (c.clip) r->SetClipRect(4, 4, 8, 8);
    if (c.w > 0) r->FillRect(c.x, c.y, c.w, c.h, c.fill);
    r->EndFrame();
    EXPECT_TRUE(Near(r->ReadPixel(0, 0), c.atCorner))
        << c.name << ": " << int(r->ReadPixel(0, 0).r) << "," << int(r->ReadPixel(0, 0).g) << ","
        << int(r->ReadPixel(0, 0).b);
    if (c.clip) {
        EXPECT_EQ(r->ReadPixel(6, 6), (Color32{0, 255, 0, 255})) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftwareClear,
    ::testing::Values(
        ClearCase{"nothing drawn", 0, 0, 0, 0, {}, false, {0, 0, 255, 255}},
        ClearCase{"opaque backdrop", 0, 0, kW, kH, {0, 1, 0, 1}, false, {0, 255, 0, 255}},
        ClearCase{"larger than the target", -5, -5, kW + 10, kH + 10, {0, 1, 0, 1}, false, {0, 255, 0, 255}},
        ClearCase{"short of the corner", 1, 1, kW, kH, {0, 1, 0, 1}, false, {0, 0, 255, 255}},
        ClearCase{"translucent backdrop", 0, 0, kW, kH, {0, 1, 0, 0.5f}, false, {0, 128, 127, 255}},
        ClearCase{"backdrop under a clip", 0, 0, kW, kH, {0, 1, 0, 1}, true, {0, 0, 255, 255}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(SoftwareClear, ComesBeforeATextureDrawnFirst) {
    const std::string file = WriteTexture();
    auto r = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    r->BeginFrame(Color::Black());
    r->FillRect(0, 0, kW, kH, {1, 0, 0, 1});
    r->EndFrame();
    r->BeginFrame(Color{0, 0, 1, 1});
    const engine::Texture* tex = r->LoadTexture(file);
    ASSERT_NE(tex, nullptr);
    r->DrawTexture(*tex, 0, 0, 2, 1, Color::White());
    r->EndFrame();
    EXPECT_EQ(r->ReadPixel(0, 0), (Color32{0, 255, 0, 255}));   // the texel
    EXPECT_EQ(r->ReadPixel(10, 10), (Color32{0, 0, 255, 255}));  // cleared, not last frame's red
    std::filesystem::remove(file);
}

}  // namespace
