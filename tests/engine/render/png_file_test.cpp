/*
 * Checks PNG writing and reading as a round trip, then along the failure paths. Pixels are 32-bit
 * words with alpha in the top byte, and the row pitch is passed in bytes apart from the width, so
 * source rows may carry padding. A failed call returns false and leaves its reason in a string the
 * caller passes in.
 */
#include "engine/render/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

using engine::PngFile;
using testing_support::TempFolder;

namespace {

TEST(PngFile, WrittenPixelsReadBackExactlyWithTheirAlpha) {
    TempFolder dir;
    // Three rows of two, the second row through a wider pitch, as a surface may have.
    const std::vector<std::uint32_t> rows = {0xFF102030u, 0x80FFFFFFu, 0u,          0u,
                                             0x00000000u, 0xFFFF0000u, 0xDEADBEEFu, 0u,
                                             0x7F00FF00u, 0xFF0000FFu, 0u,          0u};
    std::string why;
    // A pitch of 16 bytes is four pixels for an image two wide, so the last two words of each row
    // are padding. 0xDEADBEEF sits there and must not turn up in what is read back.
    ASSERT_TRUE(PngFile::Write(dir.File("a.png"), 2, 3, rows.data(), 16, why)) << why;

    int w = 0, h = 0;
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(PngFile::Read(dir.File("a.png"), w, h, back, why)) << why;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(back, (std::vector<std::uint32_t>{0xFF102030u, 0x80FFFFFFu, 0x00000000u, 0xFFFF0000u,
                                                0x7F00FF00u, 0xFF0000FFu}));
}

TEST(PngFile, MissingDamagedAndUnwritableFilesFailWithAReason) {
    TempFolder dir;
    int w = -1, h = -1;
    std::vector<std::uint32_t> px;
    std::string why;
    EXPECT_FALSE(PngFile::Read(dir.File("none.png"), w, h, px, why));
    EXPECT_FALSE(why.empty());

    const std::uint32_t one = 0xFFFFFFFFu;
    ASSERT_TRUE(PngFile::Write(dir.File("cut.png"), 1, 1, &one, 4, why)) << why;
    const std::string whole = TempFolder::ReadFile(dir.File("cut.png"));
    TempFolder::WriteFile(dir.File("cut.png"), whole.substr(0, whole.size() / 2));
    TempFolder::WriteFile(dir.File("text.png"), "not a picture");
    for (const char* name : {"cut.png", "text.png"}) {
        // Cleared each round, or the reason left by the previous failure would satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(PngFile::Read(dir.File(name), w, h, px, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_TRUE(px.empty()) << name;
    }

    why.clear();
    EXPECT_FALSE(PngFile::Write(dir.File("no/such/folder/x.png"), 1, 1, &one, 4, why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
