#pragma once
// BoardSolution: a recorded way to win one board, kept in the content folder beside the
// boards: content/solutions/<template path without "templates/">.json, for example
//
//   {"board": "templates/boards/main/seesaw", "touches": [[40, 43], [120, 171]],
//    "period": 1, "frames": 412, "coins": 3}
//
// Touch frames count the frames of the headless driver (1/60 s each) from the board's
// creation: the finger goes down at the start of frame `down` and comes up at the start of
// frame `up` (down < up, touches in order and not overlapping). The first touch releases
// the ball. `period` is how many frames the board takes to come back to the same state
// while the ball still hangs (1 for a board with nothing moving, 0 when unknown): a
// player who comes to the board late may start the whole schedule later by whole periods.
// `frames` and `coins` are what the recording run gave, for reports.
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct BoardSolution {
    /// One press of the finger, in frames from the board's creation.
    struct Touch {
        int down = 0;
        int up = 0;
        bool operator==(const Touch&) const = default;
    };

    /// The board's template path ("templates/boards/main/seesaw").
    std::string board;
    std::vector<Touch> touches;
    /// Frames after which the unreleased board repeats itself; 1 when still, 0 unknown.
    int period = 1;
    /// Frames from creation to the win in the recording run.
    int frames = 0;
    /// Coins the ball collected in the recording run.
    int coins = 0;

    /// The content key of the solution of a template path: "solutions/boards/main/seesaw".
    static std::string KeyFor(const std::string& templatePath);
    /// Reads the solution of a template path from the content folder; nothing (with why)
    /// when the file is missing or malformed.
    static std::optional<BoardSolution> Load(const std::string& templatePath, std::string& why);
    /// Parses a solution file's text; nothing (with why) when malformed.
    static std::optional<BoardSolution> Parse(const std::string& text, std::string& why);
    /// The file's text (compact touches, one field per line).
    std::string ToJson() const;
    /// Writes the file of the solution under the content folder; false (with why) on failure.
    bool Save(std::string& why) const;

    /// The frame of the first press (-1 without touches).
    int FirstDown() const { return touches.empty() ? -1 : touches.front().down; }
    /// The frame of the last release (-1 without touches).
    int LastUp() const { return touches.empty() ? -1 : touches.back().up; }
};

}  // namespace kelvane
