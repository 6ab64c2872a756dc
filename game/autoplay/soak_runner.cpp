/*
 * Runs the game as a child process, launch after launch over one data folder, until the asked
 * number of attempts is reached or a launch shows a fault. Run picks a length and a seed, Launch
 * spawns the game and collects its exit code and output, and CheckLaunch holds these against each
 * other and against the prefs file left behind. Progress carries over in that folder, so the level
 * that is due is remembered between launches, and they must be checked in the order they ran.
 * Figures and faults gather in members, which Summary turns into text.
 */
#include "game/autoplay/soak_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/core/random.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/prefs_digest.h"

// POSIX leaves the declaration of this variable to the program; Launch copies the child's
// environment from it.
extern char** environ;

namespace kelvane {

namespace {

// The exit code SoakLaunch gives a launch that hung and was killed.
constexpr int kHung = -1000;
// The digest of an empty store: what a launch reads when no prefs file exists yet.
constexpr const char* kEmptyStore = "entries=0 ";

// What the game writes to standard error when something went badly wrong.
constexpr const char* kFatalMarks[] = {
    "AddressSanitizer", "LeakSanitizer",  "UndefinedBehaviorSanitizer",
    "ThreadSanitizer",  "runtime error:", "Segmentation fault",
    "terminate called"};

// One parsed level-end line: the attempt itself, then what the game says comes next, with the
// coins and keys held at that moment. CheckLaunch compares the next-level part with the following
// level-end line, and at the end of the launch with the soak-quit line.
struct LevelEnd {
    int level = 0, stage = 0;
    std::string pool, board;
    bool win = false;
    int nextLevel = 0;
    std::string nextPool;
    int coins = 0, keys = 0;
};

// The state that must survive a quit, filled once from the soak-quit line and once from the prefs
// file. The defaulted comparison covers every field, so a field added here must be filled by both
// ParseQuit and ReadSaved or the two sides will differ.
struct Saved {
    int level = -1, stage = -1;
    std::string pool, skin;
    int coins = 0, keys = 0, unlocked = 0;
    long long videos = 0;
    bool operator==(const Saved&) const = default;
};

std::string Describe(const Saved& s) {
    std::ostringstream o;
    o << "level=" << s.level << " stage=" << s.stage << " pool=" << s.pool << " coins=" << s.coins
      << " keys=" << s.keys << " skin=" << s.skin << " unlocked=" << s.unlocked
      << " videos=" << s.videos;
    return o.str();
}

// The whole line must match, so extra text at either end makes it fail and e stays untouched.
// Group 6 (frames) is matched but not kept, which is why the indexes jump from 5 to 7. A number
// too large for int makes std::stoi throw; CheckLaunch catches that.
bool ParseLevelEnd(const std::string& line, LevelEnd& e) {
    static const std::regex form(
        "level-end level=(\\d+) stage=(\\d+) pool=(\\w+) board=(\\S+) win=([01]) "
        "frames=(\\d+) next-level=(\\d+) next-pool=(\\w+) coins=(-?\\d+) keys=(-?\\d+)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return false;
    e = {std::stoi(m[1]), std::stoi(m[2]), m[3], m[4], m[5] == "1", std::stoi(m[7]), m[8],
         std::stoi(m[9]), std::stoi(m[10])};
    return true;
}

// Gives false without touching s when the line has another form. Like ParseLevelEnd it may throw
// on a number out of range, here after some fields are already set.
bool ParseQuit(const std::string& line, Saved& s) {
    static const std::regex form(
        "soak-quit level=(-?\\d+) stage=(-?\\d+) pool=(\\w+) coins=(-?\\d+) keys=(-?\\d+) "
        "skin=(\\S+) unlocked=(\\d+) videos=(\\d+)");
    std::smatch m;
    if (!std::regex_match(line, m, form)) return false;
    s.level = std::stoi(m[1]);
    s.stage = std::stoi(m[2]);
    s.pool = m[3];
    s.coins = std::stoi(m[4]);
    s.keys = std::stoi(m[5]);
    s.skin = m[6];
    s.unlocked = std::stoi(m[7]);
    s.videos = std::stoll(m[8]);
    return true;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a tail longer than s the unsigned subtraction would wrap
    // round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the prefs file holds, in the soak-quit line's terms; nothing when it cannot be read.
std::optional<Saved> ReadSaved(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
    // the next test catches bad syntax and a wrong top-level type alike.
    const nlohmann::json prefs = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (!prefs.is_object()) {
        why = "is not a JSON object";
        return std::nullopt;
    }
    // The profile is JSON text stored as a string inside the prefs JSON, so it needs a second
    // parse. A missing entry reads as an empty object, which gives level 0 and stage 0 below.
    const nlohmann::json profile = nlohmann::json::parse(
        prefs.value("Kelvane_ProfileData", std::string("{}")), nullptr, false);
    if (!profile.is_object()) {
        why = "holds a profile that is not a JSON object";
        return std::nullopt;
    }
    Saved s;
    s.level = profile.value("_level", 0);
    s.stage = profile.value("_stage", 0);
    s.pool = AutoplayBot::PoolName(profile.value("_levelManagerSelection", 0));
    s.coins = prefs.value("SoftCurrency", 0);
    s.keys = prefs.value("ChestKeys", 0);
    s.skin = prefs.value("SelectedStoreItem", std::string());
    // The soak-quit pattern needs at least one character after skin=, so an empty selection takes
    // the form "-" to be comparable.
    if (s.skin.empty()) s.skin = "-";
    // Two totals come from key endings: integers under keys ending in VideoAdsCount are summed,
    // and keys ending in Locked count as unlocked when they hold 0. With two such Locked keys at 0
    // and one at 1, unlocked is 2. The match is case-sensitive, so a key ending in "Unlocked" is
    // not counted.
    for (const auto& [key, value] : prefs.items()) {
        if (!value.is_number_integer()) continue;
        if (EndsWith(key, "VideoAdsCount"))
            s.videos += value.get<long long>();
        else if (EndsWith(key, "Locked") && value.get<long long>() == 0)
            ++s.unlocked;
    }
    return s;
}

// Three decimals, so 1572864 bytes reads "1.500 MiB".
std::string Mib(std::size_t bytes) {
    std::ostringstream o;
    o.precision(3);
    o << std::fixed << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MiB";
    return o.str();
}

}  // namespace

SoakRunner::SoakRunner(SoakOptions options) : _options(std::move(options)) {}

// The launch number comes from the running count, so CheckLaunch must raise that count before it
// reports anything.
void SoakRunner::Fault(const std::string& what) {
    _faults.push_back("launch " + std::to_string(_figures.launches) + ": " + what);
}

// Checks one finished launch and adds it to the figures. It goes from the exit code to standard
// error, then through standard output line by line, and last compares totals and the saved state.
// A fault does not end the checks, so one launch can report several.
void SoakRunner::CheckLaunch(const SoakLaunch& launch) {
    ++_figures.launches;
    _figures.seconds += launch.seconds;
    // Kept to tell at the end whether this launch added a fault, which decides where the next
    // launch is expected to start.
    const std::size_t faultsBefore = _faults.size();

    if (launch.exitCode == kHung)
        Fault("did not finish in " + std::to_string(_options.launchTimeoutSeconds) +
              " s and was killed");
    else if (launch.exitCode < 0)
        Fault("was killed by signal " + std::to_string(-launch.exitCode));
    else if (launch.exitCode != 0)
        Fault("exited with code " + std::to_string(launch.exitCode));

    std::istringstream err(launch.err);
    for (std::string line; std::getline(err, line);) {
        // "error: " counts only at the start of a line, while the fatal marks count anywhere in
        // it, since they may follow other text such as a file position.
        bool fatal = line.rfind("error: ", 0) == 0;
        for (const char* mark : kFatalMarks) fatal = fatal || line.find(mark) != std::string::npos;
        if (fatal) {
            Fault("wrote to standard error: " + line);
            // One fatal line is enough: a sanitizer report runs over many lines and would
            // otherwise give a fault for several of them. Warnings after it are not counted.
            break;
        }
        // The prefix is 9 characters long; the rest is the key, so equal warnings from different
        // launches add up.
        if (line.rfind("warning: ", 0) == 0) ++_figures.warnings[line.substr(9)];
    }

    static const std::regex eventForm("soak-event kind=(\\S+) level=(-?\\d+)(?: (.*))?");
    static const std::regex memoryForm("memory level=(-?\\d+) bytes=(\\d+)");
    static const std::regex loadedForm("soak-loaded (entries=\\d+ digest=[0-9a-f]{16})");
    int ends = 0, losses = 0, lossEvents = 0;
    std::optional<LevelEnd> last;
    std::optional<Saved> quit;
    SoakFigures::Memory memory;
    bool loadedSeen = false;
    for (std::size_t i = 0; i < launch.out.size(); ++i) {
        // The try sits inside the loop so that a line with an unreadable number becomes one fault
        // and the lines after it are still checked.
        try {
            const std::string& line = launch.out[i];
            std::smatch m;
            LevelEnd e;
            if (ParseLevelEnd(line, e)) {
                ++ends;
                if (e.win)
                    ++_figures.wins;
                else
                    ++losses;
                // After a line with next-level=5, the next level-end must say level=5 and name the
                // announced pool. The expectation is a member, so the first level of a relaunch is
                // held to the last line of the launch before it; on the very first level-end there
                // is nothing to compare.
                if (_next && (e.level != _next->first || e.pool != _next->second))
                    Fault("level " + std::to_string(e.level) + " (" + e.pool +
                          ") came when level " + std::to_string(_next->first) + " (" +
                          _next->second + ") was due: " + line);
                // Set while still negative, so it keeps the first level of the whole run, not of
                // each launch.
                if (_figures.firstLevel < 0) _figures.firstLevel = e.level;
                _figures.lastLevel = e.level;
                _next = std::make_pair(e.nextLevel, e.nextPool);
                last = e;
            } else if (std::regex_match(line, m, eventForm)) {
                const std::string kind = m[1];
                const std::string more = m[3];
                ++_figures.events[kind];
                // Counted apart from the level-end losses, so that the two sources can be compared
                // after the loop.
                if (kind == "loss-reload" || kind == "loss-respawn") ++lossEvents;
                if (kind == "loss-reload") ++_figures.lossesReload;
                if (kind == "loss-respawn") ++_figures.lossesRespawn;
                if (kind == "focus-lost" && more.rfind("during=", 0) == 0)
                    ++_figures.focusDuring[more.substr(7)];
                if (kind == "fault") Fault("the soak met a fault: " + line);
            } else if (std::regex_match(line, m, memoryForm)) {
                const std::size_t bytes = std::stoull(m[2]);
                // Readings are numbered from 1 within a launch. The one numbered memoryFromBoard
                // becomes the base, and later ones may exceed it by at most memoryBoundBytes. With
                // 3 and 1000, and readings 500, 900, 800, 1700, 1900, the base is 800: 1700
                // passes, 1900 is a fault.
                ++memory.boards;
                memory.last = bytes;
                if (memory.boards == _options.memoryFromBoard)
                    memory.atCheckedBoard = memory.most = bytes;
                if (memory.boards > _options.memoryFromBoard) {
                    memory.most = std::max(memory.most, bytes);
                    if (bytes > memory.atCheckedBoard + _options.memoryBoundBytes)
                        Fault("memory grew to " + std::to_string(bytes) +
                              " bytes at board unload " + std::to_string(memory.boards) +
                              ", more than " + std::to_string(_options.memoryBoundBytes) +
                              " over the " + std::to_string(memory.atCheckedBoard) + " of unload " +
                              std::to_string(_options.memoryFromBoard) + ": " + line);
                }
            } else if (std::regex_match(line, m, loadedForm)) {
                // The index counts non-empty lines, as Launch drops the empty ones.
                if (i != 0 || loadedSeen) Fault("soak-loaded is not the first line: " + line);
                loadedSeen = true;
                const std::string read = m[1];
                // What the game read must equal the digest taken from the file just before the
                // start. If there was none, the entry count must be 0 and the digest itself is not
                // compared.
                if (launch.prefsBefore ? read != *launch.prefsBefore
                                       : read.rfind(kEmptyStore, 0) != 0)
                    Fault("read back preferences " + read + " but the folder held " +
                          (launch.prefsBefore ? *launch.prefsBefore : std::string("none")));
            } else if (Saved s; ParseQuit(line, s)) {
                if (quit) Fault("a second soak-quit line: " + line);
                quit = s;
            } else {
                Fault("an unknown line on standard output: " + line);
            }
        } catch (const std::exception&) {
            // A number out of range.
            Fault("an unreadable line on standard output: " + launch.out[i]);
        }
    }
    _figures.attempts += ends;
    // Added even when the launch gave no readings, so entry i always belongs to launch i + 1; Run
    // and Summary rely on this.
    _figures.memory.push_back(memory);

    if (!loadedSeen) Fault("no soak-loaded line");
    if (ends != launch.attempts)
        Fault("played " + std::to_string(ends) + " attempts of the " +
              std::to_string(launch.attempts) + " asked for");
    if (losses != lossEvents)
        Fault(std::to_string(losses) + " losses ended levels but " + std::to_string(lossEvents) +
              " were seen by the soak");
    if (!quit) {
        Fault("no soak-quit line: the launch did not quit through the bot");
    } else {
        // Nothing may change level, pool, coins or keys between the last level end and the quit.
        // Stage is left out because the level-end line does not announce the next one.
        if (last && (quit->level != last->nextLevel || quit->pool != last->nextPool ||
                     quit->coins != last->coins || quit->keys != last->keys))
            Fault("quit with " + Describe(*quit) + " after the last level end showed next-level=" +
                  std::to_string(last->nextLevel) + " next-pool=" + last->nextPool +
                  " coins=" + std::to_string(last->coins) + " keys=" + std::to_string(last->keys));
        std::string why;
        const std::optional<Saved> saved = ReadSaved(launch.prefsPath, why);
        if (!saved)
            Fault("the prefs file " + launch.prefsPath + " " + why);
        else if (!(*saved == *quit))
            Fault("quit with " + Describe(*quit) + " but the prefs file holds " + Describe(*saved));
    }
    // A launch that failed leaves the level flow where its file says, not its lines.
    if (_faults.size() != faultsBefore && quit) _next = std::make_pair(quit->level, quit->pool);
}

// Starts the game, waits for it to end or time out, and gathers what it left. It judges nothing
// itself: even a failed start comes back as a SoakLaunch for CheckLaunch to report.
SoakLaunch SoakRunner::Launch(int number, int attempts, int seed) {
    SoakLaunch launch;
    launch.attempts = attempts;
    launch.prefsPath = (std::filesystem::path(_options.dataDir) / "prefs.json").string();
    // Must be taken before the spawn, as the game writes to this file.
    launch.prefsBefore = PrefsDigest::OfFile(launch.prefsPath);

    char name[32];
    std::snprintf(name, sizeof name, "launch-%03d", number);
    const std::string outPath = (std::filesystem::path(_options.logDir) / name).string() + ".out";
    const std::string errPath = (std::filesystem::path(_options.logDir) / name).string() + ".err";

    // The arguments go to the program as they are: no shell reads them.
    std::vector<std::string> args = {
        _options.game, "--headless",         "--autoplay", std::to_string(attempts),
        "--soak",      std::to_string(seed), "--data-dir", _options.dataDir};
    std::vector<char*> argv;
    // Pointers are taken once args is complete: growing the vector afterwards could move the
    // strings and leave argv dangling. The same holds for envText and envp below.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    // An inherited SDL_VIDEODRIVER is dropped so that the child sees one value, the dummy driver
    // set below. The 16 characters compared include the "=", so variables with a longer name are
    // kept.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) envText.emplace_back(*e);
    envText.emplace_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Output goes to files rather than pipes, so the child cannot block on a full pipe while this
    // process merely polls, and the logs remain afterwards. O_TRUNC clears a log of the same
    // number from an earlier run.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, _options.game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno. The text starts with "error:
    // " so that CheckLaunch treats it as fatal.
    if (spawned != 0) {
        launch.exitCode = 127;
        launch.err = "error: could not start " + _options.game + ": " + std::strerror(spawned);
        return launch;
    }
    int status = 0;
    for (;;) {
        // WNOHANG makes waitpid return 0 at once while the child still runs, which leaves room for
        // the timeout test on every turn.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed > std::chrono::seconds(_options.launchTimeoutSeconds)) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped, so no zombie remains and its log
            // files are no longer being written when they are read below.
            waitpid(pid, &status, 0);
            launch.exitCode = kHung;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    launch.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Folds the wait status into one number: exit code 3 stays 3, death by signal 11 becomes -11.
    // A hung launch keeps kHung, or it would look like an ordinary death by SIGKILL.
    if (launch.exitCode != kHung)
        launch.exitCode = WIFEXITED(status)     ? WEXITSTATUS(status)
                          : WIFSIGNALED(status) ? -WTERMSIG(status)
                                                : 255;

    std::ifstream out(outPath);
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) launch.out.push_back(line);
    std::ifstream err(errPath);
    std::stringstream errText;
    errText << err.rdbuf();
    launch.err = errText.str();
    return launch;
}

// Returns false right after the first launch with a fault, leaving the data folder and logs as
// that launch left them. The progress output may be null.
bool SoakRunner::Run(std::FILE* progress) {
    std::error_code ec;
    std::filesystem::create_directories(_options.dataDir, ec);
    std::filesystem::create_directories(_options.logDir, ec);
    engine::SeededRandom lengths(_options.seed);
    int played = 0;
    for (int number = 1; played < _options.attempts; ++number) {
        // The length varies by about a quarter either way, and by at least 1: a launchLength of 40
        // gives a quarter of 10, one of 3 gives 1.
        const int quarter = std::max(1, _options.launchLength / 4);
        int attempts = _options.launchLength + lengths.Next(-quarter, quarter + 1);
        // Cuts the last launch to what is left: with 100 asked for and 70 played, at most 30. The
        // loop condition keeps the upper bound at 1 or more, which std::clamp needs, and a length
        // of at least 1 makes the loop end.
        attempts = std::clamp(attempts, 1, _options.attempts - played);
        // Each launch gets its own seed, worked out from the run's seed and the launch number, so
        // a launch can be repeated. Seed 1 gives 112648 for launch 1 and 217377 for launch 2. The
        // products are taken in long long, as int could overflow, and the remainder fits an int
        // again.
        const int seed = static_cast<int>((static_cast<long long>(_options.seed) * 7919 +
                                           static_cast<long long>(number) * 104729) %
                                          2147483647LL);
        const SoakLaunch launch = Launch(number, attempts, seed);
        const std::size_t faults = _faults.size();
        CheckLaunch(launch);
        played += attempts;
        if (progress) {
            // CheckLaunch has just added one entry, so the last one belongs to this launch.
            const SoakFigures::Memory* m = &_figures.memory.back();
            std::fprintf(progress, "launch %d: %d attempts (seed %d) in %.1f s, levels to %d",
                         number, attempts, seed, launch.seconds, _figures.lastLevel);
            // With fewer readings the base was never set, so there are no heap figures to show.
            if (m->boards >= _options.memoryFromBoard)
                std::fprintf(progress, ", heap %s at unload %d, at most %s after, %d unloads",
                             Mib(m->atCheckedBoard).c_str(), _options.memoryFromBoard,
                             Mib(m->most).c_str(), m->boards);
            std::fprintf(progress, "%s\n", _faults.size() == faults ? "" : ": FAULT");
            for (std::size_t i = faults; i < _faults.size(); ++i)
                std::fprintf(progress, "  %s\n", _faults[i].c_str());
            // Launches can take long; flushing shows each result at once even when the output is a
            // file or a pipe.
            std::fflush(progress);
        }
        if (_faults.size() != faults) return false;
    }
    return _faults.empty();
}

std::string SoakRunner::Summary() const {
    const SoakFigures& f = _figures;
    // Kinds that never occurred have no entry and read as 0; find is used because operator[] would
    // insert and cannot be called on a const map.
    auto event = [&f](const char* kind) {
        const auto it = f.events.find(kind);
        return it == f.events.end() ? 0 : it->second;
    };
    std::ostringstream o;
    o << "launches " << f.launches << " (relaunches " << std::max(0, f.launches - 1) << "), levels "
      << f.firstLevel << " to " << f.lastLevel << ", " << f.seconds << " s\n";
    // Losses are derived as attempts minus wins, while the two numbers in brackets come from the
    // soak events; they agree unless CheckLaunch reported a mismatch.
    o << "attempts " << f.attempts << ": wins " << f.wins << " (of them skips " << event("skip")
      << "), losses " << f.attempts - f.wins << " (board reloaded " << f.lossesReload
      << ", new ball " << f.lossesRespawn << ")\n";
    o << "given up through the menu " << event("give-up") << "; gifts " << event("gift")
      << ", coin videos " << event("coin-video") << ", chest rooms " << event("chest-room")
      << ", key videos " << event("keys-video") << "\n";
    o << "store visits " << event("store") << ", store unlocks " << event("store-unlock")
      << ", store videos " << event("store-video") << ", store coin videos "
      << event("store-coins-video") << "\n";
    o << "interstitial presses " << event("interstitial-press") << ", interstitials shown "
      << event("interstitial") << "\n";
    o << "focus losses " << event("focus-lost") << " (";
    bool first = true;
    for (const auto& [during, n] : f.focusDuring) {
        o << (first ? "" : ", ") << during << " " << n;
        first = false;
    }
    o << ")\n";
    for (std::size_t i = 0; i < f.memory.size(); ++i) {
        const SoakFigures::Memory& m = f.memory[i];
        o << "memory, launch " << i + 1 << ": " << m.boards << " board unloads";
        // The growth shown cannot wrap below zero, because the highest reading starts equal to the
        // base and only rises.
        if (m.boards >= _options.memoryFromBoard)
            o << ", heap " << Mib(m.atCheckedBoard) << " at unload " << _options.memoryFromBoard
              << ", at most " << Mib(m.most) << " after (+" << Mib(m.most - m.atCheckedBoard)
              << "), last " << Mib(m.last);
        o << "\n";
    }
    for (const auto& [text, n] : f.warnings) o << "warning x" << n << ": " << text << "\n";
    o << "faults " << _faults.size() << "\n";
    for (const std::string& fault : _faults) o << "  " << fault << "\n";
    return o.str();
}

}  // namespace kelvane
