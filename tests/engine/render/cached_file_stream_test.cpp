// The font files' stream: every read gives the file's bytes wherever the reader jumps, the
// end of the file and whole objects count as with SDL's own streams, and jumping between a
// few places reads each block of the file once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/cached_file_stream.h"

using engine::CachedFileStream;

namespace {

class CachedFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        _path = (std::filesystem::temp_directory_path() /
                 ("kelvane-cached-stream-" + std::to_string(::getpid()) + ".bin"))
                    .string();
        std::mt19937 rng(7);
        _bytes.resize(50'003);  // not a whole number of blocks
        for (auto& b : _bytes) b = static_cast<unsigned char>(rng());
        std::ofstream(_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(_bytes.data()), static_cast<std::streamsize>(_bytes.size()));
    }
    void TearDown() override { std::filesystem::remove(_path); }

    std::string _path;
    std::vector<unsigned char> _bytes;
};

TEST_F(CachedFileStreamTest, GivesTheFilesBytesWhereverTheReaderJumps) {
    SDL_RWops* s = CachedFileStream::Open(_path);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_RWsize(s), static_cast<Sint64>(_bytes.size()));
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; ++i) {
        const std::size_t at = rng() % _bytes.size();
        // Mostly small reads, as a font's reader makes; now and then several blocks at once.
        const std::size_t len = i % 50 == 0 ? 1 + rng() % 20'000 : 1 + rng() % 300;
        ASSERT_EQ(SDL_RWseek(s, static_cast<Sint64>(at), RW_SEEK_SET), static_cast<Sint64>(at));
        std::vector<unsigned char> got(len);
        const std::size_t n = SDL_RWread(s, got.data(), 1, len);
        const std::size_t want = std::min(len, _bytes.size() - at);
        ASSERT_EQ(n, want) << "at " << at << " len " << len;
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                               _bytes.begin() + static_cast<std::ptrdiff_t>(at)))
            << "at " << at << " len " << len;
        ASSERT_EQ(SDL_RWtell(s), static_cast<Sint64>(at + n));
    }
    SDL_RWclose(s);
}

TEST_F(CachedFileStreamTest, CountsWholeObjectsAndStopsAtTheEnd) {
    SDL_RWops* s = CachedFileStream::Open(_path);
    ASSERT_NE(s, nullptr);
    // Ten bytes left: two whole objects of four, the partial third left unread.
    ASSERT_EQ(SDL_RWseek(s, -10, RW_SEEK_END), static_cast<Sint64>(_bytes.size() - 10));
    unsigned char out[12] = {};
    EXPECT_EQ(SDL_RWread(s, out, 4, 3), 2u);
    EXPECT_EQ(SDL_RWtell(s), static_cast<Sint64>(_bytes.size() - 2));
    EXPECT_EQ(out[0], _bytes[_bytes.size() - 10]);
    // Relative seeks, past the end (reads nothing) and before the start (refused).
    EXPECT_EQ(SDL_RWseek(s, 100, RW_SEEK_CUR), static_cast<Sint64>(_bytes.size() + 98));
    EXPECT_EQ(SDL_RWread(s, out, 1, 4), 0u);
    EXPECT_LT(SDL_RWseek(s, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(s, out, 1, 1), 0u);  // read-only
    SDL_RWclose(s);
}

TEST_F(CachedFileStreamTest, ReadsEachBlockOnceWhileJumpingBetweenAFewPlaces) {
    SDL_RWops* s = CachedFileStream::Open(_path);
    ASSERT_NE(s, nullptr);
    const Sint64 places[4] = {100, 40'000, 8'190, 20'000};  // 8'190 spans two blocks
    unsigned char out[6];
    for (int round = 0; round < 100; ++round)
        for (Sint64 at : places) {
            SDL_RWseek(s, at, RW_SEEK_SET);
            ASSERT_EQ(SDL_RWread(s, out, 1, sizeof out), sizeof out);
            ASSERT_EQ(out[5], _bytes[static_cast<std::size_t>(at) + 5]);
        }
    EXPECT_EQ(CachedFileStream::FileReads(s), 5);
    SDL_RWclose(s);
}

TEST_F(CachedFileStreamTest, RefusesWhatIsNoReadableFile) {
    const std::string missing = _path + ".missing";
    EXPECT_EQ(CachedFileStream::Open(missing), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find(missing), std::string::npos);
    EXPECT_EQ(CachedFileStream::Open(std::filesystem::temp_directory_path().string()), nullptr);
}

}  // namespace
