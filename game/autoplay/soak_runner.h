#pragma once
// SoakRunner: plays a long soak session of the game binary on one data folder and checks
// it. The game is launched again and again (`--headless --autoplay N --soak SEED`), each
// launch playing a few hundred level attempts and quitting normally, the next one starting
// from what it left. After each launch it checks:
//
// - the exit code is 0 and standard error holds no sanitizer report and no error line;
// - every line of standard output has one of the bot's and the soak's forms, the level
//   numbers go on from line to line and from launch to launch, every loss was followed by
//   what its board promises (game/autoplay/soak_player.h) and the launch played the number
//   of attempts it was asked for;
// - memory after each board unload stays within a bound over its value at a given board of
//   the launch;
// - the preferences the launch read back (soak-loaded) are exactly the file the previous
//   launch left, and the file it leaves holds what it had when it quit (soak-quit), which
//   is also what its last level end showed.
//
// Each launch's standard output and error are kept in the log folder.
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct SoakOptions {
    /// The game binary.
    std::string game;
    /// The data folder every launch shares.
    std::string dataDir;
    /// Where each launch's output is kept (launch-NNN.out and launch-NNN.err).
    std::string logDir;
    /// Level attempts in all.
    int attempts = 2000;
    /// Attempts per launch (the seed varies it by up to a quarter; the last may be shorter).
    int launchLength = 300;
    /// The seed of the launch lengths and of each launch's soak choices.
    int seed = 1;
    /// Memory lines of a launch are checked from this board unload on (counted from 1),
    /// against the value at it.
    int memoryFromBoard = 100;
    /// Bytes the heap may grow over that value.
    std::size_t memoryBoundBytes = 2u << 20;
    /// Seconds a launch may take before it counts as hung and is killed.
    int launchTimeoutSeconds = 3600;
};

/// What a soak session met, summed over its launches.
struct SoakFigures {
    int launches = 0;
    int attempts = 0;
    int wins = 0;
    int lossesReload = 0;
    int lossesRespawn = 0;
    int firstLevel = -1;
    int lastLevel = -1;
    /// Soak events by kind (skip, gift, chest-room, store-unlock, interstitial, ...).
    std::map<std::string, int> events;
    /// Focus losses by what was going on.
    std::map<std::string, int> focusDuring;
    /// Warning lines of the game's log, by text.
    std::map<std::string, int> warnings;
    /// Per launch: heap bytes at the checked board, the most after it, the last value.
    struct Memory {
        std::size_t atCheckedBoard = 0;
        std::size_t most = 0;
        std::size_t last = 0;
        int boards = 0;
    };
    std::vector<Memory> memory;
    /// Seconds of wall-clock time the launches took.
    double seconds = 0.0;
};

/// One finished launch as the runner saw it.
struct SoakLaunch {
    /// Exit code; negative: killed by that signal; -1000: it hung and was killed.
    int exitCode = 0;
    std::vector<std::string> out;
    std::string err;
    /// Attempts it was asked for.
    int attempts = 0;
    /// PrefsDigest::OfFile of the prefs file before the launch; nothing when there was none.
    std::optional<std::string> prefsBefore;
    /// The prefs file after the launch.
    std::string prefsPath;
    double seconds = 0.0;
};

class SoakRunner {
public:
    explicit SoakRunner(SoakOptions options);

    /// Launches until the attempts are played or a launch shows a fault; writes a line per
    /// launch to `progress` (nullptr: nowhere). True when no fault was found.
    bool Run(std::FILE* progress = nullptr);
    /// Checks one finished launch and adds it to the figures; faults go to Faults().
    void CheckLaunch(const SoakLaunch& launch);

    const SoakFigures& Figures() const { return _figures; }
    /// One line per fault found, naming the launch.
    const std::vector<std::string>& Faults() const { return _faults; }
    /// The figures as lines of text.
    std::string Summary() const;

private:
    /// Runs launch `number` (from 1) of `attempts` attempts with the soak seed.
    SoakLaunch Launch(int number, int attempts, int seed);
    void Fault(const std::string& what);

    SoakOptions _options;
    SoakFigures _figures;
    std::vector<std::string> _faults;
    // Where the previous launch left the level flow: next level and pool.
    std::optional<std::pair<int, std::string>> _next;
};

}  // namespace kelvane
