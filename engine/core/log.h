#pragma once
// The platform log: levelled lines to stderr, capturable in tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Lines below this level are dropped from stderr (still captured). Default Info.
    static void SetConsoleLevel(LogLevel level);
    /// Silences stderr entirely (headless runs and tests keep their output clean).
    static void SetConsoleEnabled(bool enabled);
    /// Adds a listener called for every line; returns an id for RemoveListener.
    static int AddListener(std::function<void(const LogLine&)> fn);
    static void RemoveListener(int id);
};

/// Records every log line written while it lives. Use in tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    /// Lines containing the text (at any level, or at the given one).
    int Count(std::string_view contains) const;
    int Count(LogLevel level, std::string_view contains = {}) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<LogLine> _lines;
};

}  // namespace engine
