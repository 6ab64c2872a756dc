#pragma once
// The boards the shipped level manager lists, read straight from its template, each with
// the pool and level number the game plays it under.
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/game_constants.h"
#include "game/levels/level_manager.h"

namespace autoplaytest {

struct ShippedBoard {
    std::string path;
    kelvane::LevelManager::ELevelSelectionPool pool;
    int level;
};

/// Test output names a board by its path.
inline void PrintTo(const ShippedBoard& b, std::ostream* os) {
    *os << b.path;
}

inline std::vector<ShippedBoard> ShippedBoards() {
    using Pool = kelvane::LevelManager::ELevelSelectionPool;
    std::ifstream in(KELVANE_CONTENT_DIR "/templates/Prefabs/Scripts/LevelManager.json");
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<ShippedBoard> out;
    if (j.is_discarded()) return out;
    const nlohmann::json& fields = j["components"][0]["fields"];
    const auto list = [&](const char* name) {
        std::vector<std::string> paths;
        if (fields.contains(name))
            for (const auto& p : fields[name]) paths.push_back(p.get<std::string>());
        return paths;
    };
    const std::vector<std::string> start = list("_startStageList");
    for (std::size_t i = 0; i < start.size(); ++i)
        out.push_back({start[i], Pool::Start_ST, static_cast<int>(i)});
    // Main boards first come up at the level after the start boards; bonus boards are
    // played under the number of the level before the first bonus level.
    for (const auto& p : list("_mainStageList"))
        out.push_back({p, Pool::Main_ST, static_cast<int>(start.size())});
    for (const auto& p : list("_bonusLevelList"))
        out.push_back({p, Pool::Bonus_ST, kelvane::GameConstants::LevelsPerBonusLevel - 1});
    return out;
}

/// The boards whose solution says they move while the ball hangs (a period above one
/// frame): their late starts need the period.
inline std::vector<ShippedBoard> MovingShippedBoards() {
    std::vector<ShippedBoard> out;
    for (const ShippedBoard& b : ShippedBoards()) {
        std::string key = b.path.rfind("templates/", 0) == 0 ? b.path.substr(10) : b.path;
        std::ifstream in(std::string(KELVANE_CONTENT_DIR "/solutions/") + key + ".json");
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded() && j.value("period", 1) != 1) out.push_back(b);
    }
    return out;
}

/// A test name made of the board's file name ("zigzag").
inline std::string BoardTestName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace autoplaytest
