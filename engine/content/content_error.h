#pragma once
// ContentError: what went wrong in a content file, for one clear log line.
#include <string>

#include "nlohmann/json_fwd.hpp"

namespace engine {

/// One fault in a content file. Text() reads
///   content/templates/ball.json: Ball/Trail: field "_time": expected a number, got "abc"
struct ContentError {
    std::string file;     // the file as shown to authors
    std::string object;   // object path from the file's root ("Ball/Trail"); may be empty
    std::string field;    // field path ("_steps[2]._time"); may be empty
    std::string message;  // what was expected and what was found

    bool Failed() const { return !message.empty(); }
    /// The whole line: file, object path, field and message, each only when known.
    std::string Text() const;

    /// A short description of a JSON value for "got ..." (containers by kind only).
    static std::string Describe(const nlohmann::json& value);
};

}  // namespace engine
