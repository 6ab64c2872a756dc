/*
 * Checks text from font lookup to pixels on the screen. The fixture points the content root at an
 * empty folder and clears the font cache, so a test uses the system font unless it adds one.
 * Measurements and cached textures are checked directly on the renderer. Placement is checked by
 * letting Frame() draw and reading the target back, where a pixel unlike the background counts as
 * ink.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/text_renderer.h"
#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;

namespace {

class Text : public kelvane_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // An empty content folder: the default font is the system one.
        _dir =
            std::filesystem::temp_directory_path() /
            ("kelvane_text_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        MediaPath::SetRoot(_dir.string());
        // Cleared once the root has moved, so that a default chosen under an earlier root is not
        // handed to this test.
        Font::ClearCache();
    }
    void TearDown() override {
        RenderTest::TearDown();
        std::filesystem::remove_all(_dir);
    }
    // Columns holding pixels other than the background, between rows y0 and y1.
    std::pair<int, int> InkColumns(int y0, int y1) {
        // The start values double as the answer for no ink: the pair stays {kWidth, -1}, so a
        // second of -1 means the rows are blank. Row y1 itself is not read.
        int lo = kWidth, hi = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Target().ReadPixel(x, y) != C32(kBackground)) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
    // Counts exact matches only, so pixels blended with the background at glyph edges are left
    // out.
    int InkPixels(Color32 exact) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += Target().ReadPixel(x, y) == exact;
        return n;
    }
    std::filesystem::path _dir;
};

TEST_F(Text, CyrillicRendersWithTheDefaultFont) {
    EXPECT_EQ(Font::DefaultPath(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto* t = SceneObject::Create("label")->AddComponent<TextRenderer>();
    t->SetText("Привет");
    t->SetFontSize(24);
    t->SetPixelsPerUnit(16.0f);  // one texture pixel per screen pixel
    t->SetColor(kelvane_test::kRed);
    Frame();
    EXPECT_GT(InkPixels(C32(kelvane_test::kRed)), 40);
    auto [lo, hi] = InkColumns(0, kHeight);
    EXPECT_GT(hi - lo, 40);                              // six letters wide
    EXPECT_LT(std::abs((lo + hi) / 2 - kWidth / 2), 4);  // centred on the object
}

TEST_F(Text, DrawTextAnchorsByAlignmentAndWraps) {
    TextStyle style;
    style.pixelSize = 16;
    style.color = Color::White();
    Renderer& r = Target();
    Vector2 one = r.MeasureText("Да нет", style);
    EXPECT_GT(one.x, 0);
    // At 60% of the single-line width the two words can't share a line, so the text has to break
    // at the space.
    style.wrapWidth = static_cast<int>(one.x * 0.6f);
    Vector2 wrapped = r.MeasureText("Да нет", style);
    EXPECT_GT(wrapped.y, one.y * 1.5f);  // two lines
    EXPECT_LT(wrapped.x, one.x);

    style.wrapWidth = 0;
    style.align = ETextAlign::Right;
    style.verticalAlign = EVerticalAlign::Bottom;
    // The callback takes style by reference and runs inside Frame(), so alignment and wrap width
    // must be settled before that call.
    RenderSystem::AddOverlay([&](Renderer& rr) { rr.DrawText("Ёж", {60, 40}, style); });
    Frame();
    auto [lo, hi] = InkColumns(0, kHeight);
    EXPECT_LE(hi, 60);
    EXPECT_GT(hi, 50);
    // Row 40 is the anchor, and the scan starts one below it. The next check covers rows 20 to 40,
    // which proves that the text was drawn at all.
    EXPECT_EQ(InkColumns(41, kHeight).second, -1);  // nothing below the anchor
    EXPECT_NE(InkColumns(20, 41).second, -1);
}

TEST_F(Text, OneLineIsAsWideAsItsGlyphsWhateverItsAlignment) {
    Renderer& r = Target();
    TextStyle style;
    style.pixelSize = 16;
    const Vector2 plain = r.MeasureText("Ёж и ель", style);
    ASSERT_GT(plain.x, 0);
    for (ETextAlign align : {ETextAlign::Left, ETextAlign::Center, ETextAlign::Right}) {
        style.align = align;
        style.wrapWidth = static_cast<int>(plain.x) * 3;  // room to spare
        const Texture* t = r.TextTexture("Ёж и ель", style);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Width(), static_cast<int>(plain.x)) << static_cast<int>(align);
        EXPECT_EQ(t->Height(), static_cast<int>(plain.y)) << static_cast<int>(align);
        // Too narrow for one line, or lines of its own: wrapped as before.
        style.wrapWidth = static_cast<int>(plain.x * 0.6f);
        EXPECT_GT(r.MeasureText("Ёж и ель", style).y, plain.y * 1.5f);
        // With wrapping off, the newline alone has to make the second line.
        style.wrapWidth = 0;
        EXPECT_GT(r.MeasureText("Ёж\nель", style).y, plain.y * 1.5f);
    }
    // Placed by its anchor, a centred line is centred on it.
    style.align = ETextAlign::Center;
    style.wrapWidth = kWidth;
    style.color = Color::White();
    RenderSystem::AddOverlay([&](Renderer& rr) { rr.DrawText("Ёж и ель", {kWidth / 2.0f, 20}, style); });
    Frame();
    auto [lo, hi] = InkColumns(0, kHeight);
    // Needed before the centre check: with no ink lo is kWidth and hi is -1, whose sum is off by
    // only 1 and would pass.
    ASSERT_GE(hi, lo);
    EXPECT_LE(std::abs((lo + hi) - kWidth), 4);
}

TEST_F(Text, ContentFontsFolderGivesTheDefault) {
    std::filesystem::create_directories(_dir / "fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               _dir / "fonts" / "Title.ttf");
    // The cache was last cleared while the folder was empty; clearing it again lets the lookup see
    // the new file.
    Font::ClearCache();
    EXPECT_EQ(Font::DefaultPath(), (_dir / "fonts" / "Title.ttf").string());
    Font* f = Font::Default(20);
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->LineSkip(), 15);
}

TEST_F(Text, EmptyTextAndMissingFontDrawNothing) {
    LogCapture log;
    Renderer& r = Target();
    EXPECT_EQ(r.TextTexture("", TextStyle{}), nullptr);
    EXPECT_EQ(Font::Get("/no/such/font.ttf", 12), nullptr);
    EXPECT_EQ(Font::Get("/no/such/font.ttf", 12), nullptr);
    // Two failed lookups of one path may log only one error.
    EXPECT_EQ(log.Count(LogLevel::Error, "font.ttf"), 1);
    auto* t = SceneObject::Create("label")->AddComponent<TextRenderer>();
    t->SetText("");
    Frame();
    EXPECT_EQ(InkColumns(0, kHeight).second, -1);
}

TEST_F(Text, TextureIsReusedUntilTheTextChanges) {
    Renderer& r = Target();
    TextStyle style;
    const Texture* a = r.TextTexture("Счёт: 5", style);
    ASSERT_NE(a, nullptr);
    style.color = kelvane_test::kRed;  // colour is applied when drawing, not baked in
    EXPECT_EQ(r.TextTexture("Счёт: 5", style), a);
    const Texture* b = r.TextTexture("Счёт: 10", style);
    EXPECT_NE(b, a);
    EXPECT_GT(b->Width(), a->Width());
}

TEST_F(Text, SizesOfOneFileTakeTurnsAndEachKeepsItsOwnMeasure) {
    Renderer& r = Target();
    Font* small = Font::Default(12);
    Font* big = Font::Default(40);
    ASSERT_TRUE(small && big);
    EXPECT_NE(small, big);
    const int smallSkip = small->LineSkip(), bigSkip = big->LineSkip();
    EXPECT_GT(bigSkip, 2 * smallSkip);
    // Every text is new, so each is drawn at its size right after the other size was.
    int smallHeight = 0, bigHeight = 0;
    for (int i = 0; i < 3; ++i) {
        TextStyle s, b;
        s.font = small;
        b.font = big;
        const Texture* ts = r.TextTexture("Ag " + std::to_string(i), s);
        const Texture* tb = r.TextTexture("Ag " + std::to_string(i), b);
        ASSERT_TRUE(ts && tb);
        // The first pass records the heights; the later ones must match them even though the other
        // size was rendered in between.
        if (i == 0) {
            smallHeight = ts->Height();
            bigHeight = tb->Height();
        }
        EXPECT_EQ(ts->Height(), smallHeight) << i;
        EXPECT_EQ(tb->Height(), bigHeight) << i;
        EXPECT_EQ(small->LineSkip(), smallSkip);
        EXPECT_EQ(big->LineSkip(), bigSkip);
    }
    EXPECT_GT(bigHeight, 2 * smallHeight);
}

}  // namespace
