#include "engine/render/text_picture_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/media_path.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/label.h"
#include "tests/engine/ui/ui_test_fixture.h"
#include "tests/support/temp_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Runs of a program drawing labels on a 270 x 480 screen, each with a new renderer (its
// text cache empty) and the kept texts' file opened as the game opens it.
class KeptTexts : public kelvane_test::UITest {
protected:
    static constexpr int kW = 270, kH = 480;

    void SetUp() override {
        UITest::SetUp();
        TextPictureStore::Reset();
        _root = MediaPath::Root();
        _dir = _tmp.Path();
        fs::create_directories(_dir / "fonts");
        // The content folder's own font: the default font, a file the tests may change.
        fs::copy_file(kSystemFont, Font(), fs::copy_options::overwrite_existing);
        MediaPath::SetRoot(_dir.string());
        engine::Font::ClearCache();
        file = (_dir / "texts.bin").string();
    }
    void TearDown() override {
        RenderSystem::Shutdown();
        TextPictureStore::Reset();
        UITest::TearDown();
        MediaPath::SetRoot(_root);
        engine::Font::ClearCache();
    }

    std::string Font() const { return (_dir / "fonts" / "a.ttf").string(); }

    /// A new run: a fresh renderer, the file opened, the labels made and one frame shown.
    /// Returns what Open said; `pixels` is the frame, `rasterised` the texts the font drew.
    /// The frame is width x height pixels; with bestFitLast the last label picks its size.
    bool Run(const std::vector<std::string>& texts, int width = kW, int height = kH,
             bool bestFitLast = false) {
        RenderSystem::Shutdown();
        World::Reset();
        EXPECT_TRUE(RenderSystem::InitOffscreen(width, height));
        const bool kept = TextPictureStore::Open(file);
        Canvas* canvas = MakeCanvas();
        float y = 600;
        for (const std::string& t : texts) {
            auto* rt = MakeRect(t, *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                                {1000, 200});
            auto* label = rt->Owner().AddComponent<Label>();
            label->SetText(t);
            label->SetFontSize(100);
            label->SetColor({1, 0.5f, 0.25f, 1});
            labels.push_back(label);
            y -= 300;
        }
        if (bestFitLast && !labels.empty()) labels.back()->SetBestFit(true);
        Frame();
        pixels.clear();
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) pixels.push_back(Target().ReadPixel(px, py));
        rasterised = Target().TextsRasterised();
        return kept;
    }

    Renderer& Target() { return *RenderSystem::GetRenderer(); }

    std::string FileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string file;
    std::vector<Color32> pixels;
    std::int64_t rasterised = 0;
    std::vector<Label*> labels;

private:
    testing_support::TempFolder _tmp;
    std::string _root;
    fs::path _dir;
};

TEST_F(KeptTexts, TheNextRunShowsTheFirstFramesTextsWithoutTheFontAsTheFontDrawsThem) {
    EXPECT_FALSE(Run({"KELVANE", "loading…"}));
    EXPECT_EQ(rasterised, 2);
    EXPECT_FALSE(TextPictureStore::Recording()) << "the first frame ends the recording";
    const std::vector<Color32> drawnByTheFont = pixels;
    const std::string kept = FileBytes();
    ASSERT_FALSE(kept.empty());

    EXPECT_TRUE(Run({"KELVANE", "loading…"}));
    EXPECT_EQ(rasterised, 0);
    EXPECT_TRUE(pixels == drawnByTheFont);
    EXPECT_EQ(FileBytes(), kept) << "nothing new: the file is left as it was";

    // Texts after the first frame are the font's, and are not kept.
    labels.back()->SetText("ready");
    Frame();
    EXPECT_EQ(Target().TextsRasterised(), 1);
    EXPECT_EQ(FileBytes(), kept);

    // A first frame with other texts keeps those: the kept one still shown, the new drawn.
    EXPECT_TRUE(Run({"KELVANE", "Privacy policy"}));
    EXPECT_EQ(rasterised, 1);
    EXPECT_TRUE(Run({"KELVANE", "Privacy policy"}));
    EXPECT_EQ(rasterised, 0);
}

TEST_F(KeptTexts, AChangedFontFileIsDrawnAgainAndKeptAnew) {
    Run({"KELVANE"});
    const std::vector<Color32> drawnByTheFont = pixels;
    fs::last_write_time(Font(), fs::last_write_time(Font()) + std::chrono::hours(1));

    EXPECT_TRUE(Run({"KELVANE"}));
    EXPECT_EQ(rasterised, 1) << "the picture of the old file is not used";
    EXPECT_TRUE(pixels == drawnByTheFont);
    EXPECT_TRUE(Run({"KELVANE"}));
    EXPECT_EQ(rasterised, 0) << "the picture of the changed file was kept";
}

// Whether the next first frame can come from the file is known before it is drawn: the
// file holds a frame of this size whose fonts are unchanged.
TEST_F(KeptTexts, ServesOnlyAFrameOfItsSizeWithItsFontsUnchanged) {
    Run({"KELVANE"});
    ASSERT_TRUE(TextPictureStore::Open(file));
    EXPECT_TRUE(TextPictureStore::Serves(kW, kH));
    EXPECT_FALSE(TextPictureStore::Serves(kW + 30, kH));
    EXPECT_FALSE(TextPictureStore::Serves(kW, kH + 30));
    TextPictureStore::Reset();

    // A frame of another size keeps its texts anew, at its size.
    Run({"KELVANE"}, kW + 30, kH);
    ASSERT_TRUE(TextPictureStore::Open(file));
    EXPECT_TRUE(TextPictureStore::Serves(kW + 30, kH));
    EXPECT_FALSE(TextPictureStore::Serves(kW, kH));
    TextPictureStore::Reset();

    fs::last_write_time(Font(), fs::last_write_time(Font()) + std::chrono::hours(1));
    ASSERT_TRUE(TextPictureStore::Open(file));
    EXPECT_FALSE(TextPictureStore::Serves(kW + 30, kH)) << "drawn from a font changed since";
    TextPictureStore::Reset();
    EXPECT_FALSE(TextPictureStore::Serves(kW + 30, kH)) << "nothing read";
}

// A best-fit label measures with the font, so its text never comes from the file: a first
// frame with one leaves no file, and the next run loads the font early as without one.
TEST_F(KeptTexts, AFirstFrameWithATextThatCannotComeFromTheFileLeavesNone) {
    Run({"KELVANE", "loading…"});
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(Run({"KELVANE", "loading…"}, kW, kH, true));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(Run({"KELVANE", "loading…"}, kW, kH, true));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(Run({"KELVANE", "loading…"}));
    EXPECT_EQ(rasterised, 2);
    EXPECT_TRUE(fs::exists(file));
}

class DamagedKeptTexts : public KeptTexts, public ::testing::WithParamInterface<int> {};

// The kept file cut short at a fraction of its length (in percent), overwritten (-1), or
// with one byte of a picture changed (-2).
TEST_P(DamagedKeptTexts, GiveNoPicturesAndAreWrittenAnew) {
    Run({"KELVANE", "loading…"});
    const std::vector<Color32> drawnByTheFont = pixels;
    std::string bytes = FileBytes();
    const int cut = GetParam();
    if (cut >= 0) {
        bytes.resize(bytes.size() * static_cast<std::size_t>(cut) / 100);
    } else if (cut == -1) {
        for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xff);
    } else {
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_FALSE(Run({"KELVANE", "loading…"}));
    EXPECT_EQ(rasterised, 2);
    EXPECT_TRUE(pixels == drawnByTheFont);
    EXPECT_TRUE(Run({"KELVANE", "loading…"}));
    EXPECT_EQ(rasterised, 0);
}

INSTANTIATE_TEST_SUITE_P(CutOrOverwritten, DamagedKeptTexts, ::testing::Values(0, 3, 50, 99, -1, -2));

}  // namespace
