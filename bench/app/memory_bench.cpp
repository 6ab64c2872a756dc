// Peak memory of the game with its heaviest shipped board played, against the smallest SDL
// program that opens a window and presents once. Both run as fresh processes under a tiny
// launcher that reads their peak resident size from wait4 when they end.
//
//   The heaviest board is the one with the most pieces among the level manager's lists.
//   The game starts on it from a saved profile (a prefs.json in a fresh data folder), and
//   the autoplay bot plays it to its end and through its win screen with every frame drawn
//   into an offscreen target of the window's size, as a window would show them
//   (--headless --autoplay 1 --draw-frames), so fonts, textures and caches are all in use.
//
// The ratio line memory-vs-sdl compares medians of a few runs; it should stay at or below 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "bench/app/child_process.h"
#include "bench/bench_ratio.h"

namespace {

using kelvane_bench::ChildRun;
using kelvane_bench::RunChild;

// The pools and the bonus spacing as the game's profile and level manager know them.
constexpr int kMainPool = 1;
constexpr int kBonusPool = 2;
constexpr int kLevelsPerBonusLevel = 15;

struct Board {
    std::string name;  // the file name, as the bot reports it ("coin_rain")
    int pieces = 0;
    int pool = kMainPool;
};

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false, true);
}

/// The board of the level manager's main and bonus lists with the most pieces (the objects
/// placed on it); the start boards are the first few levels only.
Board HeaviestBoard() {
    const std::string root = KELVANE_CONTENT_DIR;
    const nlohmann::json manager = ReadJson(root + "/templates/Prefabs/Scripts/LevelManager.json");
    Board best;
    if (!manager.is_object()) return best;
    for (const auto& c : manager.value("components", nlohmann::json::array())) {
        if (c.value("type", "") != "LevelManager") continue;
        const nlohmann::json& fields = c["fields"];
        for (const char* list : {"_mainStageList", "_bonusLevelList"}) {
            for (const auto& path : fields.value(list, nlohmann::json::array())) {
                const std::string p = path.get<std::string>();
                const nlohmann::json board = ReadJson(root + "/" + p + ".json");
                const int pieces =
                    board.is_object() ? static_cast<int>(board.value("children", nlohmann::json::array()).size()) : 0;
                if (pieces > best.pieces)
                    best = {p.substr(p.find_last_of('/') + 1), pieces,
                            std::string(list) == "_bonusLevelList" ? kBonusPool : kMainPool};
            }
        }
    }
    return best;
}

class DataFolder {
public:
    DataFolder() : _path(kelvane_bench::MakeTempFolder("kelvane-memory")) {}
    ~DataFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

/// The game played by the bot for one level from a profile standing on the level in the
/// pool; every frame drawn, and the peak memory measured, when draw is set.
ChildRun PlayLevel(int level, int pool, bool draw) {
    DataFolder data;
    const nlohmann::json profile = {{"m_version", 1}, {"_level", level}, {"_stage", 0},
                                    {"_levelManagerSelection", pool}};
    const nlohmann::json prefs = {{"PrivacyPolicy", 1}, {"Kelvane_ProfileData", profile.dump()}};
    std::ofstream(data.Path() + "/prefs.json") << prefs.dump();
    std::vector<std::string> argv = {KELVANE_GAME_BINARY, "--headless", "--autoplay", "1",
                                     "--data-dir", data.Path()};
    if (draw) argv.push_back("--draw-frames");
    return RunChild(argv, kelvane_bench::VideoDriverEnv(), "", draw);
}

/// A level that brings the board, found by asking the bot (headless, nothing drawn, so
/// each try is quick); -1 when none of the tried levels does.
int LevelOf(const Board& board) {
    std::vector<int> candidates;
    if (board.pool == kBonusPool) {
        for (int k = 1; k <= 12; ++k) candidates.push_back(k * kLevelsPerBonusLevel);
    } else {
        for (int level = 1; level <= 120; ++level)
            if (level % kLevelsPerBonusLevel != 0) candidates.push_back(level);
    }
    const std::string wanted = " board=" + board.name + " ";
    for (int level : candidates) {
        const ChildRun run = PlayLevel(level, board.pool, false);
        // "level-end level=L stage=S pool=P board=B win=..."
        if (run.output.find(wanted) != std::string::npos) return level;
    }
    return -1;
}

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    const Board board = HeaviestBoard();
    const int level = board.pieces > 0 ? LevelOf(board) : -1;
    if (level < 0) {
        std::printf("memory: the heaviest board \"%s\" was not found on any tried level\n",
                    board.name.c_str());
        return;
    }
    std::vector<double> game, minimal;
    bool failed = false;
    for (int r = 0; r < 3; ++r) {
        const ChildRun g = PlayLevel(level, board.pool, true);
        const ChildRun m =
            RunChild({KELVANE_MINIMAL_WINDOW_BINARY}, kelvane_bench::VideoDriverEnv(), "", true);
        failed = failed || !g.ok || !m.ok ||
                 g.output.find(" board=" + board.name + " ") == std::string::npos;
        game.push_back(static_cast<double>(g.maxRssKib));
        minimal.push_back(static_cast<double>(m.maxRssKib));
    }
    std::printf(
        "peak memory with the heaviest board, %s (%d pieces) at level %d, played to its end and "
        "drawn%s: game %.1f MiB, minimal SDL window %.1f MiB (medians of %zu)\n",
        board.name.c_str(), board.pieces, level, failed ? " (SOME RUNS FAILED)" : "",
        kelvane_bench::Median(game) / 1024.0, kelvane_bench::Median(minimal) / 1024.0, game.size());
    kelvane_bench::PrintRatio("memory-vs-sdl",
                              kelvane_bench::Median(game) / kelvane_bench::Median(minimal));
}, "memory-vs-sdl");

}  // namespace
