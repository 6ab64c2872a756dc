/*
 * Checks that a relative media path is joined to the content root, and that one which is empty,
 * absolute or climbs through a parent folder resolves to an empty string.
 */
#include "engine/render/media_path.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct PathCase {
    const char* relative;
    bool accepted;
};

class MediaPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(MediaPaths, StayInsideTheContentFolder) {
    std::string old = MediaPath::Root();
    MediaPath::SetRoot("/data/content");
    std::string got = MediaPath::Resolve(GetParam().relative);
    // The root is static, so the old one is put back before the test ends.
    MediaPath::SetRoot(old);
    if (GetParam().accepted)
        EXPECT_EQ(got, std::string("/data/content/") + GetParam().relative);
    else
        EXPECT_EQ(got, "");
}

// Two dots are refused only as a whole path segment, hence "..hidden.png" passes. Backslashes
// separate segments too.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaPaths,
    ::testing::Values(PathCase{"sprites/ball.png", true}, PathCase{"sprites/..hidden.png", true},
                      PathCase{"", false}, PathCase{"/etc/passwd", false},
                      PathCase{"../secret.png", false}, PathCase{"sprites/../../x.png", false},
                      PathCase{"sprites\\..\\x.png", false}, PathCase{"sprites/..", false},
                      PathCase{"C:/x.png", false}));

}  // namespace
