/*
 * Writes lines to stderr when their level passes the console filter, and hands each line to the
 * registered listeners whatever the filter says. One State, created on first use, holds the
 * settings and listeners, and the Log functions here lock the same mutex before touching it.
 * LogCapture is such a listener, storing lines for later counting.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
// The log may be written from the ad network's thread, so its state is guarded.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
struct State {
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    int nextId = 0;
    std::map<int, std::function<void(const LogLine&)>> listeners;
};
State& S() {
    static State s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(Mutex());
    State& s = S();
    if (s.consoleEnabled && level >= s.consoleLevel) {
        // The precision bounds the read, because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
    }
    // Listeners run with the mutex held, and it is not recursive, so a listener must not call Log
    // itself.
    if (!s.listeners.empty()) {
        LogLine line{level, std::string(text)};
        for (auto& [id, fn] : s.listeners) fn(line);
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(Mutex());
    S().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(Mutex());
    S().consoleEnabled = enabled;
}

int Log::AddListener(std::function<void(const LogLine&)> fn) {
    std::lock_guard lock(Mutex());
    // Ids start at 1 and are not reused after a removal.
    int id = ++S().nextId;
    S().listeners.emplace(id, std::move(fn));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(Mutex());
    S().listeners.erase(id);
}

LogCapture::LogCapture() {
    // The listener keeps this pointer, so the destructor has to remove it.
    _id = Log::AddListener([this](const LogLine& l) { _lines.push_back(l); });
}

LogCapture::~LogCapture() { Log::RemoveListener(_id); }

int LogCapture::Count(std::string_view contains) const {
    int n = 0;
    for (auto& l : _lines) n += l.text.find(contains) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view contains) const {
    int n = 0;
    for (auto& l : _lines)
        n += (l.level == level && l.text.find(contains) != std::string::npos) ? 1 : 0;
    return n;
}

}  // namespace engine
