/*
 * Turns a board's recorded touches into JSON text and back, and finds the file they live in. Load
 * and Save both derive that file from a template path through KeyFor, so what is saved under a
 * board's path is found again by it. Parse checks everything Load hands on, while ToJson supplies
 * the text Save writes. Failures come back as an empty result or false, with the reason in the
 * caller's string.
 */
#include "game/autoplay/board_solution.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/content/content_path.h"
#include "engine/platform/atomic_file.h"

namespace kelvane {

namespace {
constexpr const char* kTemplatesPrefix = "templates/";
}  // namespace

std::string BoardSolution::KeyFor(const std::string& templatePath) {
    std::string key = engine::ContentPath::TemplateKey(templatePath);
    // The prefix is cut only at the very start; a key without it goes under "solutions/" whole.
    if (key.rfind(kTemplatesPrefix, 0) == 0) key = key.substr(std::string(kTemplatesPrefix).size());
    return "solutions/" + key;
}

std::optional<BoardSolution> BoardSolution::Load(const std::string& templatePath,
                                                 std::string& why) {
    if (!engine::ContentPath::Check(templatePath, why)) return std::nullopt;
    const std::string file = engine::ContentPath::FileOf(KeyFor(templatePath));
    std::string text;
    if (!engine::ContentPath::ReadFile(file, text, why)) {
        why = file + ": " + why;
        return std::nullopt;
    }
    auto solution = Parse(text, why);
    if (!solution) why = file + ": " + why;
    return solution;
}

std::optional<BoardSolution> BoardSolution::Parse(const std::string& text, std::string& why) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // refuses together with arrays and bare numbers.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "expected a JSON object";
        return std::nullopt;
    }
    BoardSolution s;
    // An absent optional field succeeds and leaves the struct's default, so a file without
    // "period" gets 1. A present field of the wrong type fails even when optional; 3.0 counts as
    // wrong, being stored as a float.
    auto intField = [&](const char* name, int& out, bool required) {
        if (!j.contains(name)) {
            if (required) why = std::string("field \"") + name + "\" is missing";
            return !required;
        }
        if (!j[name].is_number_integer()) {
            why = std::string("field \"") + name + "\": expected a whole number";
            return false;
        }
        out = j[name].get<int>();
        return true;
    };
    if (!j.contains("board") || !j["board"].is_string()) {
        why = "field \"board\": expected the board's template path";
        return std::nullopt;
    }
    s.board = j["board"].get<std::string>();
    if (!intField("period", s.period, false) || !intField("frames", s.frames, false) ||
        !intField("coins", s.coins, false))
        return std::nullopt;
    if (s.period < 0) {
        why = "field \"period\": expected 0 or more";
        return std::nullopt;
    }
    if (!j.contains("touches") || !j["touches"].is_array() || j["touches"].empty()) {
        why = "field \"touches\": expected a list of [down, up] frame pairs";
        return std::nullopt;
    }
    // Starting at -1 lets the first touch go down at frame 0. After [40, 43] the next down must be
    // 44 or later: 43 is refused, because the finger would rise and fall in one frame.
    int last = -1;
    for (const auto& t : j["touches"]) {
        if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() ||
            !t[1].is_number_integer()) {
            why = "field \"touches\": every touch is [down, up] in whole frames";
            return std::nullopt;
        }
        Touch touch{t[0].get<int>(), t[1].get<int>()};
        // A finger cannot come up before it went down, nor go down while still held.
        if (touch.down <= last || touch.up <= touch.down) {
            why = "field \"touches\": touches must be in order, each up after its down";
            return std::nullopt;
        }
        last = touch.up;
        s.touches.push_back(touch);
    }
    return s;
}

std::string BoardSolution::ToJson() const {
    std::ostringstream out;
    out << "{\n  \"board\": " << nlohmann::json(board).dump() << ",\n  \"touches\": [";
    // Touches stay on one line; dump() above quotes and escapes the board path.
    for (std::size_t i = 0; i < touches.size(); ++i)
        out << (i ? ", " : "") << "[" << touches[i].down << ", " << touches[i].up << "]";
    out << "],\n  \"period\": " << period << ",\n  \"frames\": " << frames
        << ",\n  \"coins\": " << coins << "\n}\n";
    return out.str();
}

bool BoardSolution::Save(std::string& why) const {
    if (!engine::ContentPath::Check(board, why)) return false;
    const std::string file = engine::ContentPath::FileOf(KeyFor(board));
    std::error_code ec;
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) {
        why = file + ": " + ec.message();
        return false;
    }
    return engine::AtomicFile::Write(file, ToJson(), &why);
}

}  // namespace kelvane
