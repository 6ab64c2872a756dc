// A short soak of the game binary: launches on one data folder, each playing a varied
// session (misses, skips, menu and store trips, focus losses) and quitting, the next one
// going on from what it saved. No launch may crash, hang, report a sanitizer fault or an
// error, lose a saved value or let memory grow; and the session must have met every way of
// play it is there for. The long run is scripts/soak.sh.
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/soak_runner.h"
#include "tests/support/temp_folder.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build plays about eight times slower.
constexpr int kAttempts = 100;
constexpr int kLaunchLength = 50;
#else
constexpr int kAttempts = 300;
constexpr int kLaunchLength = 150;
#endif

int Event(const kelvane::SoakFigures& f, const char* kind) {
    const auto it = f.events.find(kind);
    return it == f.events.end() ? 0 : it->second;
}

TEST(SoakBinary, LaunchesOnOneFolderKeepEverythingAndMeetEveryWayOfPlay) {
    testing_support::TempFolder data, logs;
    ASSERT_FALSE(data.Path().empty());
    kelvane::SoakOptions o;
    o.game = KELVANE_GAME_BINARY;
    o.dataDir = data.Path() + "/data";
    o.logDir = logs.Path();
    o.attempts = kAttempts;
    o.launchLength = kLaunchLength;
    o.seed = 11;
    o.launchTimeoutSeconds = 500;
    kelvane::SoakRunner runner(o);
    EXPECT_TRUE(runner.Run()) << runner.Summary();

    const kelvane::SoakFigures& f = runner.Figures();
    EXPECT_GE(f.launches, 2);
    EXPECT_EQ(f.attempts, kAttempts);
    EXPECT_GT(f.lossesReload, 0) << runner.Summary();
    EXPECT_GT(Event(f, "skip"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "gift"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "chest-room"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "store"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "store-unlock"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "interstitial-press"), 0) << runner.Summary();
    EXPECT_GT(Event(f, "focus-lost"), 0) << runner.Summary();
    EXPECT_GT(f.focusDuring.count("video"), 0u) << runner.Summary();
    EXPECT_GT(Event(f, "interstitial"), 0) << runner.Summary();
#if !defined(__SANITIZE_ADDRESS__)
    // Bonus boards, the ones that only bring a new ball, come every fifteen levels.
    EXPECT_GT(f.lossesRespawn, 0) << runner.Summary();
    // Memory was checked from the hundredth board unload of a launch on.
    int checked = 0;
    for (const kelvane::SoakFigures::Memory& m : f.memory)
        checked += m.boards > o.memoryFromBoard ? 1 : 0;
    EXPECT_GT(checked, 0) << runner.Summary();
#endif
}

}  // namespace
