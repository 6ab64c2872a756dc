// The game binary's bot: --headless --autoplay N plays N levels from the saved profile and
// reports each end on one line; a second run on the same data folder goes on from there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/autoplay/shipped_boards.h"
#include "tests/support/temp_folder.h"

namespace {

// One report line in parsed form. Parse fills it by position, so the members must stay in the
// order of its initialiser list.
struct LevelEnd {
    int level = 0, stage = 0;
    std::string pool, board;
    int win = 0, frames = 0, nextLevel = 0;
    std::string nextPool;
    int coins = 0, keys = 0;
};

// The exit code stays -1 when the process could not be started or did not exit normally, which no
// expected value matches.
struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // everything written to standard output
};

// Runs the binary through the shell and collects its standard output; standard error is discarded.
// The arguments enter the command unchanged, so paths have to go through Quoted first.
RunResult RunGame(const std::string& arguments) {
    RunResult r;
    const std::string command = std::string("SDL_VIDEODRIVER=dummy '") + KELVANE_GAME_BINARY +
                                "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buf{};
    // Each read returns at most 511 characters, so longer lines arrive in pieces. They are joined
    // here and split into lines only afterwards.
    std::string out;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
    // Closing the pipe waits for the process and yields a wait status, from which the exit code
    // has to be extracted.
    const int status = ::pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) r.lines.push_back(line);
    return r;
}

// Parses one report line; false when it does not have the exact form.
bool Parse(const std::string& line, LevelEnd& e) {
    // Static, so the expression is compiled once for all lines. The whole line has to match, so
    // extra text before or after the fields is refused.
    static const std::regex form(
        "level-end level=(\\d+) stage=(\\d+) pool=(Start_ST|Main_ST|Bonus_ST) board=(\\S+) "
        "win=([01]) frames=(\\d+) next-level=(\\d+) next-pool=(Start_ST|Main_ST|Bonus_ST) "
        "coins=(\\d+) keys=(\\d+)");
    std::smatch m;
    // On a mismatch e keeps the values it had.
    if (!std::regex_match(line, m, form)) return false;
    e = {std::stoi(m[1]),
         std::stoi(m[2]),
         m[3],
         m[4],
         std::stoi(m[5]),
         std::stoi(m[6]),
         std::stoi(m[7]),
         m[8],
         std::stoi(m[9]),
         std::stoi(m[10])};
    return true;
}

// A line that does not parse fails the test but still adds a default entry, so the result has as
// many entries as there were lines.
std::vector<LevelEnd> ParseAll(const RunResult& r) {
    std::vector<LevelEnd> out;
    for (const std::string& line : r.lines) {
        LevelEnd e;
        EXPECT_TRUE(Parse(line, e)) << "not a level-end line: " << line;
        out.push_back(e);
    }
    return out;
}

// Single quotes make the shell take a path with spaces as one argument; the path must not contain
// a single quote itself.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(AutoplayBinary, PlaysLevelsAndGoesOnFromTheSavedProfile) {
    testing_support::TempFolder data;
    ASSERT_FALSE(data.Path().empty());
    const auto boards = autoplaytest::ShippedBoards();
    ASSERT_GE(boards.size(), 3u);

    const RunResult first = RunGame("--headless --autoplay 3 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(first.exitCode, 0);
    const std::vector<LevelEnd> a = ParseAll(first);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].level, 0);
    EXPECT_EQ(a[0].pool, "Start_ST");
    EXPECT_EQ(a[0].board, autoplaytest::BoardTestName(boards[0].path));
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].win, 1) << a[i].board;
        EXPECT_GT(a[i].frames, 0);
        EXPECT_EQ(a[i].nextLevel, a[i].level + 1);
        if (i > 0) {
            // Chains the lines: each level must start where the one before said it would, in
            // number and in pool, and coins may only grow.
            EXPECT_EQ(a[i].level, a[i - 1].nextLevel);
            EXPECT_EQ(a[i].pool, a[i - 1].nextPool);
            EXPECT_GE(a[i].coins, a[i - 1].coins);
        }
    }

    const RunResult second = RunGame("--headless --autoplay 2 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(second.exitCode, 0);
    const std::vector<LevelEnd> b = ParseAll(second);
    ASSERT_EQ(b.size(), 2u);
    // Wins on levels 0, 1 and 2 leave 3 as the next level, so the second process must open on
    // level 3, which it can know only from the data folder.
    EXPECT_EQ(b[0].level, a.back().nextLevel);
    EXPECT_EQ(b[0].pool, a.back().nextPool);
    EXPECT_EQ(b[0].board,
              autoplaytest::BoardTestName(boards[static_cast<std::size_t>(b[0].level)].path));
    EXPECT_GE(b[0].coins, a.back().coins) << "the soft currency was not kept";
    EXPECT_GE(b[0].keys, a.back().keys) << "the keys were not kept";
    EXPECT_EQ(b[1].level, b[0].nextLevel);
}

TEST(AutoplayBinary, OpensGiftsAndSpendsThreeKeysInTheChestRoom) {
    testing_support::TempFolder data;
    const RunResult run = RunGame("--headless --autoplay 8 --data-dir " + Quoted(data.Path()));
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<LevelEnd> ends = ParseAll(run);
    ASSERT_EQ(ends.size(), 8u);
    // The win after which three keys are held leads into the chest room: the keys are spent
    // there and its chests (50 coins at the least each) pay out before the next level ends.
    std::size_t full = ends.size();
    // The starting value, the size of the list, means "not found", and the loop stops at the first
    // line with three keys. With eight lines i goes up to 6, because the line after the match is
    // read below.
    for (std::size_t i = 0; i + 1 < ends.size() && full == ends.size(); ++i)
        if (ends[i].keys == 3) full = i;
    ASSERT_LT(full, ends.size() - 1) << "three keys were never held before the last level";
    EXPECT_LT(ends[full + 1].keys, 3);
    // Three keys open three chests, and 3 * 50 = 150 is the least they can add.
    EXPECT_GE(ends[full + 1].coins - ends[full].coins, 150) << "no chests were opened";

    // Every gift was opened: the first ones give skins, worn at once.
    const nlohmann::json prefs = nlohmann::json::parse(
        testing_support::TempFolder::ReadFile(data.File("prefs.json")), nullptr, false);
    // The parse above is told not to throw, so a missing or broken file ends up here as a value
    // that is not an object.
    ASSERT_TRUE(prefs.is_object());
    EXPECT_GE(prefs.value("SkinsFromGift", 0), 1);
    EXPECT_NE(prefs.value("SelectedStoreItem", std::string()), "");
}

TEST(AutoplayBinary, ScreenshotsTheReleaseAndTheWinScreen) {
    testing_support::TempFolder data, pictures;
    const RunResult run = RunGame("--headless --autoplay 1 --data-dir " + Quoted(data.Path()) +
                                  " --screenshot " + Quoted(pictures.Path()));
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<LevelEnd> ends = ParseAll(run);
    ASSERT_EQ(ends.size(), 1u);
    // The name holds the level padded to three digits and the board as reported on the line.
    const std::string stem = "level-000-" + ends[0].board;
    EXPECT_EQ(pictures.Names(), (std::vector<std::string>{stem + "-play.png", stem + "-win.png"}));
    // Only the PNG signature, the first eight bytes, is compared; an empty file gives an empty
    // string and fails.
    for (const std::string& name : pictures.Names())
        EXPECT_EQ(testing_support::TempFolder::ReadFile(pictures.File(name)).substr(0, 8),
                  "\x89PNG\r\n\x1a\n")
            << name;
}

}  // namespace
