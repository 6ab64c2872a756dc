// The soak runner's checks of a finished launch: two sound launches on one folder pass and
// are counted; each fault a launch can show in its exit, its output or the file it leaves
// is found.
#include "game/autoplay/soak_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/prefs_digest.h"
#include "tests/support/temp_folder.h"

namespace {

using kelvane::SoakLaunch;
using kelvane::SoakOptions;
using kelvane::SoakRunner;
using testing_support::TempFolder;

// Builds one level-end line in the shape the runner reads. Only the four arguments vary; the
// keys=1 at its end has to agree with ChestKeys in the prefs file and with the soak-quit line that
// Sound writes.
std::string End(int level, int win, int next, int coins) {
    return "level-end level=" + std::to_string(level) +
           " stage=0 pool=Main_ST board=zigzag win=" + std::to_string(win) +
           " frames=500 next-level=" + std::to_string(next) +
           " next-pool=Main_ST coins=" + std::to_string(coins) + " keys=1";
}

// A launch from `level`: a win, a lost ball on a board that reloads, a win; it quits at
// level + 2 with 300 coins, and the prefs file it leaves says the same.
SoakLaunch Sound(const TempFolder& data, int level, const std::optional<std::string>& before) {
    // Two wins move the level on by two and the loss between them by none, so a launch from 4
    // plays 4, 5, 5 and quits at 6.
    const std::string next = std::to_string(level + 2);
    // The file is written as soon as Sound is called and replaces the one before it. The saved
    // values must match the soak-quit line below: 300 coins, one key, skin_a selected, one
    // unlocked skin (skin_aLocked is 0, skin_bLocked is 1) and two videos.
    TempFolder::WriteFile(
        data.File("prefs.json"),
        R"({"ChestKeys":1,"Kelvane_ProfileData":"{\"_level\":)" + next +
            R"(,\"_stage\":0,\"_levelManagerSelection\":1}","SelectedStoreItem":"skin_a",)"
            R"("SoftCurrency":300,"skin_a":1,"skin_aLocked":0,"skin_aVideoAdsCount":2,)"
            R"("skin_bLocked":1})");
    SoakLaunch l;
    l.attempts = 3;
    // The digest of the file as it stood before this launch, or nothing for the first launch on a
    // folder. The soak-loaded line repeats it, which is how a sound launch proves it read back
    // what the last one saved.
    l.prefsBefore = before;
    l.prefsPath = data.File("prefs.json");
    l.err = "Level loaded\nwarning: a board was slow\n";
    // The order matters: each level-end names the level that the one before gave as next-level,
    // and the loss-reload event accounts for the level-end with win=0. The three memory samples
    // are 1000000, 1000100 and 1000900 bytes.
    l.out = {"soak-loaded " + before.value_or("entries=0 digest=cbf29ce484222325"),
             "memory level=" + std::to_string(level) + " bytes=1000000",
             End(level, 1, level + 1, 200),
             "soak-event kind=gift level=" + std::to_string(level + 1),
             "memory level=" + std::to_string(level + 1) + " bytes=1000100",
             "soak-event kind=loss-reload level=" + std::to_string(level + 1),
             End(level + 1, 0, level + 1, 250),
             "memory level=" + std::to_string(level + 1) + " bytes=1000900",
             "soak-event kind=focus-lost level=" + std::to_string(level + 1) + " during=video",
             End(level + 1, 1, level + 2, 300),
             "soak-quit level=" + next +
                 " stage=0 pool=Main_ST coins=300 keys=1 skin=skin_a unlocked=1 videos=2"};
    return l;
}

SoakOptions Options() {
    SoakOptions o;
    o.memoryFromBoard = 2;  // the second unload of each launch is the yardstick
    // Measured from the second sample, a sound launch grows by 1000900 - 1000100 = 800 bytes and
    // stays within this bound.
    o.memoryBoundBytes = 1000;
    return o;
}

// Swaps every output line that starts with the given prefix for a whole new line. A prefix that
// matches nothing changes nothing, so a case built on it would then fail for want of a fault.
void Replace(SoakLaunch& l, const std::string& from, const std::string& to) {
    for (std::string& line : l.out)
        if (line.rfind(from, 0) == 0) line = to;
}

// Drops every output line that starts with the prefix, to stand for a launch that stayed silent
// about something.
void Remove(SoakLaunch& l, const std::string& prefix) {
    std::erase_if(l.out, [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

TEST(SoakRunner, SoundLaunchesOnOneFolderPassAndAreCounted) {
    TempFolder data;
    SoakRunner runner(Options());
    runner.CheckLaunch(Sound(data, 4, std::nullopt));
    // The digest is an argument, so it is taken from the file of the first launch before the body
    // of Sound overwrites that file.
    runner.CheckLaunch(Sound(data, 6, kelvane::PrefsDigest::OfFile(data.File("prefs.json"))));
    EXPECT_TRUE(runner.Faults().empty()) << runner.Summary();
    const kelvane::SoakFigures& f = runner.Figures();
    EXPECT_EQ(f.launches, 2);
    EXPECT_EQ(f.attempts, 6);
    EXPECT_EQ(f.wins, 4);
    EXPECT_EQ(f.lossesReload, 2);
    EXPECT_EQ(f.lossesRespawn, 0);
    EXPECT_EQ(f.firstLevel, 4);
    // The last level played, not the one the launch quits at, which is 8.
    EXPECT_EQ(f.lastLevel, 7);
    EXPECT_EQ(f.events.at("gift"), 2);
    EXPECT_EQ(f.focusDuring.at("video"), 2);
    // Warnings are counted by their text without the "warning: " prefix, one from each launch.
    EXPECT_EQ(f.warnings.at("a board was slow"), 2);
    ASSERT_EQ(f.memory.size(), 2u);
    // The yardstick is the second sample of the launch and the peak is the third.
    EXPECT_EQ(f.memory[1].atCheckedBoard, 1000100u);
    EXPECT_EQ(f.memory[1].most, 1000900u);
}

struct FaultCase {
    const char* name;
    // Runs after Sound has written the prefs file and before the launch is checked, so it can
    // spoil the recorded output, the exit code or the file on disk.
    std::function<void(SoakLaunch&, const TempFolder&)> spoil;
    const char* fault;  // a part of the fault line expected
};

class SoakRunnerFault : public testing::TestWithParam<FaultCase> {};

// The fault goes into a second launch because some checks compare with the launch before. The
// first must pass, or the fault found could be its own.
TEST_P(SoakRunnerFault, IsFoundInTheSecondLaunch) {
    TempFolder data;
    SoakRunner runner(Options());
    runner.CheckLaunch(Sound(data, 4, std::nullopt));
    ASSERT_TRUE(runner.Faults().empty()) << runner.Summary();
    SoakLaunch second = Sound(data, 6, kelvane::PrefsDigest::OfFile(data.File("prefs.json")));
    GetParam().spoil(second, data);
    runner.CheckLaunch(second);
    ASSERT_FALSE(runner.Faults().empty());
    // Only the first fault is compared, since one spoiled line may lead to further faults. The
    // fault expected must therefore be the first one reported.
    EXPECT_NE(runner.Faults().front().find(GetParam().fault), std::string::npos)
        << runner.Faults().front();
    EXPECT_EQ(runner.Faults().front().rfind("launch 2: ", 0), 0u) << runner.Faults().front();
}

// Each case spoils one thing and names the words that tell its fault from the others. A negative
// exit code stands for a signal: -11 is reported as signal 11.
INSTANTIATE_TEST_SUITE_P(
    Launches, SoakRunnerFault,
    testing::Values(
        FaultCase{"ExitCode", [](SoakLaunch& l, auto&) { l.exitCode = 1; }, "exited with code 1"},
        FaultCase{"Signal", [](SoakLaunch& l, auto&) { l.exitCode = -11; }, "signal 11"},
        FaultCase{"LeakReport",
                  [](SoakLaunch& l, auto&) {
                      l.err += "==7==ERROR: LeakSanitizer: detected memory leaks\n";
                  },
                  "LeakSanitizer"},
        FaultCase{"ErrorLine",
                  [](SoakLaunch& l, auto&) { l.err += "error: autoplay: no level ended\n"; },
                  "error: autoplay"},
        FaultCase{"LevelGap",
                  [](SoakLaunch& l, auto&) { Replace(l, "level-end level=6 ", End(7, 1, 7, 200)); },
                  "came when level 6"},
        FaultCase{"MemoryGrowth",
                  [](SoakLaunch& l, auto&) {
                      // The prefix includes the bytes because two samples carry level=7. Only the
                      // last one changes, and 1001200 - 1000100 = 1100 bytes is above the bound of
                      // 1000.
                      Replace(l, "memory level=7 bytes=1000900", "memory level=7 bytes=1001200");
                  },
                  "memory grew to 1001200"},
        FaultCase{"FewerAttempts", [](SoakLaunch& l, auto&) { l.attempts = 4; },
                  "played 3 attempts of the 4"},
        FaultCase{"LossTheSoakMissed",
                  [](SoakLaunch& l, auto&) { Remove(l, "soak-event kind=loss-reload"); },
                  "1 losses ended levels but 0"},
        FaultCase{"SoakFault",
                  [](SoakLaunch& l, auto&) {
                      // Goes in at index 1 so that the soak-loaded line stays first.
                      l.out.insert(l.out.begin() + 1,
                                   "soak-event kind=fault level=6 what=no-reload-after-loss");
                  },
                  "no-reload-after-loss"},
        FaultCase{"NoQuit", [](SoakLaunch& l, auto&) { Remove(l, "soak-quit"); },
                  "no soak-quit line"},
        FaultCase{"QuitAgainstLastEnd",
                  [](SoakLaunch& l, auto&) {
                      // The last level-end of this launch gave next-level=8, so quitting at 9
                      // contradicts it.
                      Replace(l, "soak-quit",
                              "soak-quit level=9 stage=0 pool=Main_ST coins=300 keys=1 "
                              "skin=skin_a unlocked=1 videos=2");
                  },
                  "after the last level end showed next-level=8"},
        FaultCase{"SavedCoinsDiffer",
                  [](SoakLaunch&, const TempFolder& data) {
                      std::string text = TempFolder::ReadFile(data.File("prefs.json"));
                      // 18 is the length of "SoftCurrency":300 with its quotes. The soak-quit line
                      // still says 300, so only the file disagrees.
                      text.replace(text.find("\"SoftCurrency\":300"), 18, "\"SoftCurrency\":299");
                      TempFolder::WriteFile(data.File("prefs.json"), text);
                  },
                  "the prefs file holds level=8 stage=0 pool=Main_ST coins=299"},
        FaultCase{"SavedFileTorn",
                  [](SoakLaunch&, const TempFolder& data) {
                      TempFolder::WriteFile(data.File("prefs.json"), "{\"SoftCur");
                  },
                  "is not a JSON object"},
        FaultCase{"ReadBackDiffers",
                  [](SoakLaunch& l, auto&) {
                      // Index 0 is the soak-loaded line. The file before this launch has eight
                      // entries, so three cannot match.
                      l.out[0] = "soak-loaded entries=3 digest=0123456789abcdef";
                  },
                  "read back preferences entries=3 digest=0123456789abcdef"},
        FaultCase{"NumberOutOfRange",
                  [](SoakLaunch& l, auto&) {
                      // The line has the right form but its number is beyond 64 bits, so it is
                      // reported as unreadable rather than as unknown.
                      l.out.push_back("memory level=7 bytes=99999999999999999999999");
                  },
                  "unreadable line on standard output: memory level=7"},
        FaultCase{"UnknownLine", [](SoakLaunch& l, auto&) { l.out.push_back("level-end 7"); },
                  "unknown line on standard output: level-end 7"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
