/*
 * Checks that the command line parser fills in each option it is given, and that it turns down bad
 * input with an empty result and a single line of error text.
 */
#include "game/game_options.h"

#include <gtest/gtest.h>

using kelvane::ParseGameOptions;

TEST(GameOptions, ParsesTheDocumentedOptions) {
    std::string err;
    auto o = ParseGameOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/k", "--autoplay",
                               "5", "--window", "720x1600", "--api-level", "24", "--soak", "7", "--draw-frames",
                               "--mark-first-frame"},
                              err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->dataDir, "/tmp/k");
    EXPECT_EQ(o->autoplay, 5);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1600);
    EXPECT_EQ(o->apiLevel, 24);
    EXPECT_EQ(o->soakSeed, 7);
    EXPECT_TRUE(o->drawFrames);
    EXPECT_TRUE(o->markFirstFrame);
    ASSERT_TRUE(ParseGameOptions({"--autoplay", "1"}, err));
    // Without --soak the seed stays empty, so a caller can tell no seed from a seed of zero.
    EXPECT_FALSE(ParseGameOptions({"--autoplay", "1"}, err)->soakSeed);
}

TEST(GameOptions, RejectsBadArgumentsWithOneLine) {
    // Covers missing, negative, malformed and too large numbers, and an option standing where a
    // value belongs. --soak 3 and --draw-frames are refused here on their own, though the test
    // above accepts both beside other options.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--data-dir", "--headless"},
        {"--window", "10x10"}, {"--window", "abc"}, {"--bogus"}, {"--autoplay", "99999999999"},
        {"--soak", "3"}, {"--autoplay", "2", "--soak", "-1"}, {"--autoplay", "2", "--soak", "9999999999"},
        {"--draw-frames"}};
    for (const auto& args : bad) {
        std::string err;
        EXPECT_FALSE(ParseGameOptions(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(err.find('\n'), std::string::npos);
    }
}
