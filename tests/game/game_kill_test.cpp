// The whole game, killed: the real binary plays with its bot on a data folder and is sent
// SIGKILL at random moments, hundreds of times, each launch going on from what the last one
// left. After every kill the preferences file and the records in it must read whole, and
// nothing the game had reported as done may be gone: a level-end line is printed only after
// the level starter saved the advanced profile, so the saved level, pool and coins are at
// least those of the last line printed. KELVANE_GAME_KILLS sets the number of kills (400 by
// default, 200 in sanitizer builds) for longer runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/json_record.h"
#include "game/foundation/profile_data.h"
#include "tests/support/game_process.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::GameProcess;
using testing_support::TempFolder;

constexpr int kBonusPool = 2;
constexpr int kLanes = 4;  // data folders played and killed side by side

/// The game's state as a level-end line reports it after the level, or as the data folder
/// holds it.
struct Progress {
    int level = 0;
    int pool = 0;
    int coins = 0;
};

std::string Show(const Progress& p) {
    return "level " + std::to_string(p.level) + " pool " + std::to_string(p.pool) + " coins " +
           std::to_string(p.coins);
}

int PoolNumber(const std::string& name) {
    if (name == "Main_ST") return 1;
    if (name == "Bonus_ST") return 2;
    return name == "Start_ST" ? 0 : -1;
}

/// The played board's level and pool and the state after it, from one level-end line;
/// false when the line has another form.
bool ParseLine(const std::string& line, Progress& played, Progress& after) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "level-end") return false;
    std::map<std::string, std::string> f;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) return false;
        f[word.substr(0, eq)] = word.substr(eq + 1);
    }
    for (const char* key : {"level", "pool", "next-level", "next-pool", "coins"})
        if (!f.count(key)) return false;
    played = {std::atoi(f["level"].c_str()), PoolNumber(f["pool"]), 0};
    after = {std::atoi(f["next-level"].c_str()), PoolNumber(f["next-pool"]),
             std::atoi(f["coins"].c_str())};
    return played.pool >= 0 && after.pool >= 0;
}

/// Reads the data folder as the next launch will; fault says what is torn or unexpected.
/// No prefs.json yet reads as the state of a first launch.
Progress ReadSaved(const TempFolder& data, bool& exists, std::string& fault) {
    Progress p;
    exists = false;
    for (const std::string& name : data.Names())
        if (name != "prefs.json" && name != "prefs.json.tmp")  // .tmp: a flush cut short
            fault += " unexpected file " + name + ";";
    const std::string text = TempFolder::ReadFile(data.File("prefs.json"));
    if (text.empty()) return p;
    exists = true;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        fault += " prefs.json is not a JSON object: " + text.substr(0, 80) + ";";
        return p;
    }
    for (const auto& [key, value] : doc.items()) {
        const bool isInt = value.is_number_integer() && value.get<long long>() >= INT_MIN &&
                           value.get<long long>() <= INT_MAX;
        if (!isInt && !value.is_string()) {
            fault += " entry " + key + " is neither an int nor a text;";
            continue;
        }
        // Records are kept as JSON texts; each must read whole.
        const std::string s = value.is_string() ? value.get<std::string>() : "";
        if (!s.empty() && (s[0] == '{' || s[0] == '[') && !nlohmann::json::accept(s))
            fault += " record " + key + " is torn;";
    }
    if (doc.contains("SoftCurrency") && doc["SoftCurrency"].is_number_integer())
        p.coins = doc["SoftCurrency"].get<int>();
    if (doc.contains("Kelvane_ProfileData") && doc["Kelvane_ProfileData"].is_string()) {
        kelvane::ProfileData profile;
        std::string why;
        if (!engine::JsonRecord::FromJson(doc["Kelvane_ProfileData"].get<std::string>(), profile,
                                          &why)) {
            fault += " the profile does not read (" + why + ");";
        } else {
            p.level = profile.Level();
            p.pool = profile.LevelManagerSelection();
        }
    }
    return p;
}

/// Whether the saved state holds everything the report said: the same level and pool or a
/// later one (a bonus board comes under the level number before it), and no fewer coins.
bool Keeps(const Progress& saved, const Progress& reported) {
    const bool level =
        saved.level > reported.level || (saved.level == reported.level &&
                                         (saved.pool == reported.pool || saved.pool == kBonusPool));
    return level && saved.coins >= reported.coins;
}

std::string Tail(const std::string& text) {
    return text.size() > 600 ? "..." + text.substr(text.size() - 600) : text;
}

/// What is wrong with the standard error of a run: a sanitizer report or an error line.
std::string ErrorFault(const std::string& err) {
    for (const char* mark : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
        if (err.find(mark) != std::string::npos) return "a sanitizer report: " + Tail(err);
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error:", 0) == 0) return "it logged \"" + line + "\"";
    return {};
}

struct LaneResult {
    std::vector<std::string> faults;
    int kills = 0;
    int killsInFlush = 0;  // kills that left a temporary file behind: a flush was cut short
    Progress reached;
};

/// One data folder: launch, kill at a random moment, check, and again, `kills` times.
LaneResult RunLane(int lane, int kills) {
    LaneResult r;
    TempFolder data, logs;
    const std::string out = logs.File("out.txt"), err = logs.File("err.txt");
    const std::vector<std::string> args = {"--headless", "--autoplay", "1000000", "--data-dir",
                                           data.Path()};
    std::mt19937 rng(20241223u + static_cast<unsigned>(lane));
    auto fail = [&](int kill, const std::string& what) {
        r.faults.push_back("lane " + std::to_string(lane) + ", kill " + std::to_string(kill) +
                           ": " + what);
    };

    // The first launch measures how long the start and two levels take on this machine:
    // the kills land anywhere in that span.
    std::chrono::microseconds span{0};
    Progress saved, reported;
    bool savedExists = false, everSaved = false;
    for (int k = 0; k < kills && r.faults.empty(); ++k) {
        GameProcess game;
        const auto started = std::chrono::steady_clock::now();
        if (!game.Start(args, out, err)) {
            fail(k, "the game did not start");
            break;
        }
        if (k == 0) {
            while (game.OutputLines().size() < 2 &&
                   std::chrono::steady_clock::now() - started < std::chrono::seconds(120))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            span = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long long>(0, span.count())(rng)));
        }
        const int status = game.Kill();
        ++r.kills;
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            fail(k, "the game ended by itself (" + GameProcess::Describe(status) +
                        "): " + Tail(game.ErrorText()));
            break;
        }
        if (const std::string e = ErrorFault(game.ErrorText()); !e.empty()) fail(k, e);

        const std::vector<std::string> lines = game.OutputLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Progress played, after;
            if (!ParseLine(lines[i], played, after)) {
                fail(k, "not a level-end line: " + lines[i]);
                break;
            }
            // A launch starts at the saved level; the coins it reports include the saved ones.
            if (i == 0 && (played.level != saved.level || played.pool != saved.pool ||
                           after.coins < saved.coins))
                fail(k, "the launch did not go on from the saved " + Show(saved) + ": " + lines[i]);
            reported = after;
        }
        if (k == 0 && lines.size() < 2) fail(k, "no two levels in two minutes");

        std::string fault;
        saved = ReadSaved(data, savedExists, fault);
        if (!fault.empty()) fail(k, fault);
        if (everSaved && !savedExists) fail(k, "prefs.json is gone");
        everSaved = everSaved || savedExists;
        if (!Keeps(saved, reported))
            fail(k, "the data folder holds " + Show(saved) + ", less than the reported " +
                        Show(reported));
        if (std::filesystem::exists(data.File("prefs.json.tmp"))) ++r.killsInFlush;
    }
    r.reached = saved;
    return r;
}

int KillsWanted() {
    const char* v = std::getenv("KELVANE_GAME_KILLS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : (testing_support::kSanitizerBuild ? 200 : 400);
}

TEST(GameKill, EveryKillLeavesWholeSavesWithNothingReportedLost) {
    const int total = KillsWanted();
    std::vector<LaneResult> results(kLanes);
    std::vector<std::thread> lanes;
    for (int i = 0; i < kLanes; ++i)
        lanes.emplace_back([&, i] {
            results[static_cast<std::size_t>(i)] =
                RunLane(i, total / kLanes + (i < total % kLanes ? 1 : 0));
        });
    for (std::thread& t : lanes) t.join();

    int kills = 0, inFlush = 0, levels = 0;
    for (const LaneResult& r : results) {
        for (const std::string& f : r.faults) ADD_FAILURE() << f;
        kills += r.kills;
        inFlush += r.killsInFlush;
        levels += r.reached.level;
        // A lane must get somewhere: a game that never keeps its first level is stuck. How
        // far it gets depends on the machine's load (kills land within a span measured at
        // the lane's start), so no more is asked.
        EXPECT_GE(r.reached.level, 1) << "a lane got no further than " << Show(r.reached);
    }
    EXPECT_EQ(kills, total);
    RecordProperty("kills", kills);
    RecordProperty("killsInFlush", inFlush);
    RecordProperty("levelsReached", levels);
}

}  // namespace
