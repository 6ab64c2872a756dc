// The game as it starts, with its real content: the shipped build brings in none of the
// developer tools, and whatever developer-only object its scenes hold is off; the developer
// build brings the tools in over the game scene, shown. In a window, the first frame's
// texts are kept in the data folder and the next launch shows them from there, unchanged.
#include "game/game_boot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/dev_mode_only.h"
#include "tests/support/game_run_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using GameBootTest = testing_support::GameRunTest;

/// What a look at the running game found.
struct Seen {
    bool gameScene = false;
    bool devCanvas = false;
    int marked = 0;
    int markedShown = 0;
};

TEST_F(GameBootTest, TheDeveloperToolsComeOnlyWithTheDeveloperBuild) {
    Seen seen;
    long long gameSince = -1;
    // Looks a while after the game scene came in: the tools had frames to switch on or off.
    const int code = RunGame(1200, [&](long long step) {
        if (gameSince < 0) {
            if (engine::World::GetSceneByName("Game")) gameSince = step;
            return;
        }
        if (step != gameSince + 30) return;
        seen.gameScene = true;
        seen.devCanvas = engine::SceneObject::Find("DevCanvas") != nullptr;
        for (kelvane::DevModeOnly* m :
             engine::SceneObject::FindObjectsOfType<kelvane::DevModeOnly>(true)) {
            ++seen.marked;
            seen.markedShown += m->Owner().ActiveInHierarchy() ? 1 : 0;
        }
        engine::AppLifecycle::RequestQuit();
    });
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(seen.gameScene) << "the game scene never came in";

    if constexpr (kelvane::DevMode::On) {
        EXPECT_TRUE(seen.devCanvas);
        EXPECT_GE(seen.marked, 3);
        EXPECT_EQ(seen.markedShown, seen.marked);
    } else {
        EXPECT_FALSE(seen.devCanvas);
        EXPECT_EQ(seen.markedShown, 0);
    }
}

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The device and inode of a file: which file it is, whatever its bytes.
std::pair<dev_t, ino_t> FileIdOf(const std::string& file) {
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0) return {0, 0};
    return {st.st_dev, st.st_ino};
}

/// The width and height in pixels of the smallest box holding every pixel in which two
/// saved frames (uncompressed BMP files of one size) differ; {-1, -1} when they are not
/// two such pictures of one size, {0, 0} when they are equal.
std::pair<int, int> DifferingBox(const std::string& a, const std::string& b) {
    auto u32 = [](const std::string& f, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(f[at + i]);
        return v;
    };
    if (a.size() != b.size() || a.size() < 54 || a.compare(0, 54, b, 0, 54) != 0) return {-1, -1};
    const std::size_t offset = u32(a, 10);
    const int width = static_cast<int>(u32(a, 18));
    const int height = static_cast<int>(u32(a, 22));
    const int bytesPerPixel = static_cast<unsigned char>(a[28]) / 8;
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return {-1, -1};
    const std::size_t row = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    if (offset + row * height > a.size()) return {-1, -1};
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = offset + y * row + static_cast<std::size_t>(x) * bytesPerPixel;
            if (a.compare(at, bytesPerPixel, b, at, bytesPerPixel) == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) return {0, 0};
    return {right - left + 1, bottom - top + 1};
}

/// Launches the game in a window of the dummy video driver for two frames, each frame
/// shown saved as a picture into `shots`; the exit code, -1 when it did not end normally.
int LaunchInWindow(const std::string& dataDir, const std::string& shots) {
    const std::string command = "mkdir -p '" + shots + "' && cd '" + shots +
                                "' && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 '" +
                                KELVANE_GAME_BINARY + "' --frames 2 --data-dir '" + dataDir +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameBootWindow, TheNextLaunchShowsTheKeptTextsOfTheFirstFrameAsTheFirstLaunchDrewThem) {
    testing_support::TempFolder data;
    ASSERT_FALSE(data.Path().empty());
    const std::string kept = data.File("first_frame_texts.bin");
    const std::string firstFrame = "/SDL_window1-00000001.bmp";

    ASSERT_EQ(LaunchInWindow(data.Path(), data.File("first")), 0);
    const std::string texts = Bytes(kept);
    ASSERT_FALSE(texts.empty()) << "the first launch kept no texts";
    const std::string drawn = Bytes(data.File("first") + firstFrame);
    ASSERT_FALSE(drawn.empty()) << "no picture of the first frame";

    // A file written anew is another file (a temporary one renamed over it), even with the
    // same bytes: the same file afterwards means its pictures served the whole frame.
    const auto keptFile = FileIdOf(kept);
    ASSERT_EQ(LaunchInWindow(data.Path(), data.File("next")), 0);
    // The first frame's texts are the same pixels. The loading screen's animation may not
    // be: in a window it moves by the wall-clock time the first frame took to come (a busy
    // machine draws it a little further on), so a difference is allowed within the one
    // square it turns in. The second frame is not compared for the same reason.
    const auto [width, height] = DifferingBox(drawn, Bytes(data.File("next") + firstFrame));
    EXPECT_GE(width, 0) << "the first frames are pictures of one size";
    EXPECT_LE(width, 64) << "the first frames differ outside the loading animation";
    EXPECT_LE(height, 64) << "the first frames differ outside the loading animation";
    EXPECT_FALSE(Bytes(data.File("next") + "/SDL_window1-00000002.bmp").empty());
    EXPECT_TRUE(Bytes(kept) == texts) << "the same texts";
    EXPECT_EQ(FileIdOf(kept), keptFile) << "the kept texts served the frame: not written again";
}

}  // namespace
