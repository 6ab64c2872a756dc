// The shipped game over damaged content: a copy of content/ with one file damaged (cut
// short, a byte spoiled, a value of the wrong type, a key deleted, the file removed) is
// played by the real binary with its bot, then, unless the game already reported the file,
// the file is loaded once more in this process by the loader the game uses for it. No case
// may crash, hang or trip a sanitizer; every damage that leaves the file unreadable must
// give an error line naming the file. A board, its solution or a piece a board nests is
// played on that board: the copy's level manager is narrowed to it and the profile starts
// at its level. Cases are drawn from a fixed seed; KELVANE_DAMAGE_SEED draws others and
// KELVANE_DAMAGE_ROUNDS sets how many cases each file gets (2 by default, 1 in sanitizer
// builds).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/anim_asset_files.h"
#include "engine/anim/anim_asset_source.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/asset_store.h"
#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/media_path.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/autoplay/board_solution.h"
#include "tests/game/autoplay/shipped_boards.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_process.h"
#include "tests/support/sanitizer_build.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameProcess;
using testing_support::TempFolder;

namespace {

constexpr const char* kLevelManager = "templates/Prefabs/Scripts/LevelManager.json";
constexpr int kWorkers = 4;  // games run side by side, each on its own copy of the content

enum class EDamage { Cut, SpoiledByte, FlippedBit, WrongType, DeletedKey, Removed };

struct DamageKind {
    EDamage kind;
    const char* name;
    /// The file cannot be read after it, so the game must say so once it reads the file.
    bool unreadable;
    /// The kind applies to images as well as to JSON.
    bool images;
};

constexpr DamageKind kKinds[] = {
    {EDamage::Cut, "cut short", true, true},
    {EDamage::SpoiledByte, "a byte made non-UTF-8", true, false},
    {EDamage::FlippedBit, "one bit flipped", false, true},
    {EDamage::WrongType, "a value of the wrong type", true, false},
    {EDamage::DeletedKey, "a key deleted", false, false},
    {EDamage::Removed, "removed", true, true},
};

struct Case {
    std::string file;  // content-relative ("templates/gameplay/saw.json")
    const DamageKind* kind;
    unsigned seed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << " " << c.kind->name << " (seed " << c.seed << ")";
}

bool IsImage(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
}

/// Every file of the content folder that the game reads: JSON and images, not notes.
std::vector<std::string> ContentFiles() {
    std::vector<std::string> out;
    const fs::path root(KELVANE_CONTENT_DIR);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".json" || ext == ".png")
            out.push_back(fs::relative(e.path(), root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

unsigned SeedFromEnvironment() {
    const char* v = std::getenv("KELVANE_DAMAGE_SEED");
    return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : 20241223u;
}

int RoundsFromEnvironment() {
    const char* v = std::getenv("KELVANE_DAMAGE_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : (testing_support::kSanitizerBuild ? 1 : 2);
}

/// Each file gets `rounds` cases; the kinds go round across files and rounds, so every
/// kind meets every part of the content.
std::vector<Case> DrawCases() {
    std::vector<Case> cases;
    const std::vector<std::string> files = ContentFiles();
    std::mt19937 rng(SeedFromEnvironment());
    const int rounds = RoundsFromEnvironment();
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::vector<const DamageKind*> kinds;
            for (const DamageKind& k : kKinds)
                if (!IsImage(files[i]) || k.images) kinds.push_back(&k);
            const DamageKind* kind = kinds[(i + static_cast<std::size_t>(round)) % kinds.size()];
            cases.push_back({files[i], kind, static_cast<unsigned>(rng())});
        }
    }
    return cases;
}

// ---- damage --------------------------------------------------------------------------

/// Every value below the root of the document, as pointers.
void CollectValues(const json& j, const json::json_pointer& at,
                   std::vector<json::json_pointer>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            out.push_back(at / key);
            CollectValues(value, at / key, out);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            out.push_back(at / i);
            CollectValues(j[i], at / i, out);
        }
    }
}

/// A value no field of the original's type accepts.
json WrongTypeFor(const json& v) {
    if (v.is_number() || v.is_boolean()) return "wrong";
    return 12345;
}

/// The damaged bytes of the file (nothing for a removed file); `what` says where.
std::optional<std::string> Damage(const std::string& bytes, const Case& c, std::string& what) {
    std::mt19937 rng(c.seed);
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::string out = bytes;
    switch (c.kind->kind) {
        case EDamage::Removed:
            what = "removed";
            return std::nullopt;
        case EDamage::Cut: {
            // Before the closing bracket of a JSON text, in the first half of an image.
            const std::size_t end =
                IsImage(c.file) ? bytes.size() / 2 : bytes.find_last_not_of(" \t\r\n");
            out.resize(pick(std::max<std::size_t>(end, 1)));
            what = "cut to " + std::to_string(out.size()) + " bytes";
            return out;
        }
        case EDamage::SpoiledByte: {
            // An ASCII byte with its top bit set is never well-formed UTF-8 here.
            std::size_t at = pick(out.size());
            while (static_cast<unsigned char>(out[at]) >= 0x80) at = (at + 1) % out.size();
            out[at] = static_cast<char>(out[at] ^ 0x80);
            what = "byte " + std::to_string(at) + " spoiled";
            return out;
        }
        case EDamage::FlippedBit: {
            const std::size_t at = pick(out.size());
            const int bit = static_cast<int>(pick(8));
            out[at] = static_cast<char>(out[at] ^ (1 << bit));
            what = "bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped";
            return out;
        }
        case EDamage::WrongType:
        case EDamage::DeletedKey: {
            json doc = json::parse(bytes, nullptr, false, true);
            std::vector<json::json_pointer> values;
            CollectValues(doc, json::json_pointer(), values);
            if (c.kind->kind == EDamage::DeletedKey) {
                std::erase_if(values, [&](const json::json_pointer& p) {
                    return !doc.at(p.parent_pointer()).is_object();
                });
            }
            if (values.empty()) {
                what = "nothing to change; removed";
                return std::nullopt;
            }
            const json::json_pointer p = values[pick(values.size())];
            if (c.kind->kind == EDamage::WrongType) {
                doc.at(p) = WrongTypeFor(doc.at(p));
                what = p.to_string() + " given " + doc.at(p).dump();
            } else {
                doc.at(p.parent_pointer()).erase(p.back());
                what = p.to_string() + " deleted";
            }
            return doc.dump(1);
        }
    }
    return out;
}

void WriteDamaged(const fs::path& copy, const Case& c, const std::string& original,
                  std::string& what) {
    std::error_code ec;
    if (std::optional<std::string> damaged = Damage(original, c, what))
        TempFolder::WriteFile((copy / c.file).string(), *damaged);
    else
        fs::remove(copy / c.file, ec);
}

void Restore(const fs::path& copy, const std::string& file) {
    std::error_code ec;
    fs::copy_file(fs::path(KELVANE_CONTENT_DIR) / file, copy / file,
                  fs::copy_options::overwrite_existing, ec);
}

std::string Original(const std::string& file) {
    return TempFolder::ReadFile(std::string(KELVANE_CONTENT_DIR) + "/" + file);
}

// ---- where the game reads the file -----------------------------------------------------

/// The board a case is played on: a board itself, its solution, or the first board that
/// nests the template. Empty for files boards do not read.
std::string BoardFor(const std::string& file) {
    std::string key = file.substr(0, file.size() - 5);  // without ".json"
    if (key.rfind("solutions/", 0) == 0) key = "templates/" + key.substr(10);
    const auto boards = autoplaytest::ShippedBoards();
    for (const auto& b : boards)
        if (b.path == key) return b.path;
    if (key.rfind("templates/", 0) != 0) return {};
    for (const auto& b : boards) {
        const std::string text = Original(b.path + ".json");
        if (text.find("\"" + key + "\"") != std::string::npos) return b.path;
    }
    return {};
}

/// Narrows the copy's level manager to the board and writes a profile that starts on it.
void PrepareBoard(const fs::path& copy, const std::string& board, const TempFolder& data) {
    using Pool = kelvane::LevelManager::ELevelSelectionPool;
    const auto boards = autoplaytest::ShippedBoards();
    auto it =
        std::find_if(boards.begin(), boards.end(), [&](const auto& b) { return b.path == board; });
    if (it == boards.end()) return;
    json manager = json::parse(Original(kLevelManager), nullptr, false, true);
    json& fields = manager["components"][0]["fields"];
    if (it->pool == Pool::Main_ST) fields["_mainStageList"] = json::array({board});
    if (it->pool == Pool::Bonus_ST) fields["_bonusLevelList"] = json::array({board});
    TempFolder::WriteFile((copy / kLevelManager).string(), manager.dump(1));
    const json profile = {{"_level", it->level},
                          {"_levelManagerSelection", static_cast<int>(it->pool)},
                          {"_firstRun", false}};
    const json prefs = {{"PrivacyPolicy", 1}, {"Kelvane_ProfileData", profile.dump()}};
    TempFolder::WriteFile(data.File("prefs.json"), prefs.dump());
}

// ---- one case in the game binary -------------------------------------------------------

struct RunResult {
    std::string fault;   // a crash, a hang, a sanitizer report, a failure without a word
    bool named = false;  // an error line named the file
    std::string what;    // the damage
};

bool NamesFile(const std::string& text, const std::string& file) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error:", 0) == 0 && line.find(file) != std::string::npos) return true;
    return false;
}

std::string Tail(const std::string& text) {
    return text.size() > 800 ? "..." + text.substr(text.size() - 800) : text;
}

RunResult RunGame(const Case& c, const fs::path& copy) {
    RunResult r;
    TempFolder data, logs;
    std::string what;
    WriteDamaged(copy, c, Original(c.file), what);
    r.what = what;
    std::vector<std::string> args = {"--headless", "--content-dir", copy.string(), "--data-dir",
                                     data.Path()};
    const std::string board = BoardFor(c.file);
    if (c.file == "scenes/Sandbox.json") {
        args.insert(args.end(), {"--sandbox", "--frames", "120"});
    } else {
        if (!board.empty() && c.file != kLevelManager) PrepareBoard(copy, board, data);
        args.insert(args.end(), {"--autoplay", "1", "--frames", "1500"});
    }
    GameProcess game;
    if (!game.Start(args, logs.File("out.txt"), logs.File("err.txt"))) {
        r.fault = "the game did not start";
    } else {
        bool timedOut = false;
        const int status = game.Wait(std::chrono::seconds(120), timedOut);
        const std::string err = game.ErrorText();
        if (timedOut) {
            r.fault = "the game hung: " + Tail(err);
        } else if (!WIFEXITED(status)) {
            r.fault = "the game crashed (" + GameProcess::Describe(status) + "): " + Tail(err);
        } else if (err.find("Sanitizer") != std::string::npos ||
                   err.find("runtime error:") != std::string::npos) {
            r.fault = "a sanitizer report: " + Tail(err);
        } else if (WEXITSTATUS(status) != 0 && err.find("error:") == std::string::npos) {
            r.fault = "the game failed (" + GameProcess::Describe(status) + ") without an error";
        }
        r.named = NamesFile(err, c.file);
    }
    Restore(copy, c.file);
    Restore(copy, kLevelManager);
    return r;
}

// ---- the same file through the game's loader, in this process --------------------------

class DamagedContent : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::RenderSystem::Shutdown();
        GameTest::TearDown();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::MediaPath::SetRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }

    /// Loads the file as the game would; returns every error said about it.
    static std::string LoadErrors(const Case& c) {
        engine::SceneFileLoader::Install();  // the world's reset after each case drops it
        engine::AnimAssetFiles::Install();
        engine::LogCapture log;
        std::string said;
        const std::string key = c.file.substr(0, c.file.find_last_of('.'));
        if (key.rfind("templates/", 0) == 0) {
            engine::ResourceStore::Load(key);
        } else if (key.rfind("assets/anims/", 0) == 0) {
            engine::AnimAssetSource<engine::SkeletonData>::Load(key.substr(7));
        } else if (key.rfind("assets/", 0) == 0) {
            engine::AssetStore::Load(key);
        } else if (key.rfind("scenes/", 0) == 0) {
            engine::World::LoadScene(key.substr(7));
        } else if (key.rfind("solutions/", 0) == 0) {
            std::string why;
            if (!kelvane::BoardSolution::Load("templates/" + key.substr(10), why))
                said += "error: " + why + "\n";
        } else if (IsImage(c.file)) {
            if (engine::RenderSystem::InitOffscreen(16, 16))
                engine::RenderSystem::GetRenderer()->LoadSprite(c.file);
        }
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error) said += "error: " + line.text + "\n";
        engine::World::Reset();
        engine::RenderSystem::Shutdown();
        return said;
    }
};

TEST_F(DamagedContent, EveryFileDamagedGivesAnErrorNamingItAndNeverACrash) {
    const std::vector<Case> cases = DrawCases();
    ASSERT_FALSE(cases.empty());
    ASSERT_GE(cases.size(), ContentFiles().size());

    // The games, side by side.
    std::vector<RunResult> results(cases.size());
    std::vector<std::unique_ptr<TempFolder>> copies;
    for (int w = 0; w < kWorkers; ++w) {
        copies.push_back(std::make_unique<TempFolder>());
        fs::copy(KELVANE_CONTENT_DIR, copies.back()->Path(), fs::copy_options::recursive);
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (std::size_t i = next++; i < cases.size(); i = next++)
                if (!IsImage(cases[i].file))
                    results[i] = RunGame(cases[i], copies[static_cast<std::size_t>(w)]->Path());
        });
    for (std::thread& t : workers) t.join();

    // Files the games did not name go through their loader here.
    const fs::path copy = copies.front()->Path();
    engine::ResourceStore::SetContentRoot(copy.string());
    engine::MediaPath::SetRoot(copy.string());
    int namedByGame = 0, namedByLoader = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        RunResult& r = results[i];
        SCOPED_TRACE(testing::PrintToString(c) + ": " + r.what);
        EXPECT_EQ(r.fault, "");
        if (r.named) {
            ++namedByGame;
            continue;
        }
        if (!c.kind->unreadable) continue;
        std::string what;
        WriteDamaged(copy, c, Original(c.file), what);
        engine::ResourceStore::SetContentRoot(copy.string());
        engine::AnimAssetFiles::ForgetFailures();
        const std::string said = LoadErrors(c);
        Restore(copy, c.file);
        if (NamesFile(said, c.file))
            ++namedByLoader;
        else
            ADD_FAILURE() << "no error names the file (" << what << "); said: " << said;
    }
    RecordProperty("cases", static_cast<int>(cases.size()));
    RecordProperty("namedByGame", namedByGame);
    RecordProperty("namedByLoader", namedByLoader);
}

}  // namespace
