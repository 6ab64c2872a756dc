#include "engine/platform/prefs_store.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "engine/content/utf8.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/async_file_writer.h"
#include "engine/platform/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "prefs.json";

using Entry = std::variant<int, std::string>;

struct State {
    bool open = false;
    std::string folder;
    std::map<std::string, Entry> entries;
    bool dirty = false;          // entries differ from the last snapshot handed over
    bool warnedNotOpen = false;  // one log line per closed period, not one per flush
};

State& S() {
    static State s;
    return s;
}

// Its thread is started by the first flush of an open period and ended by Close or Reset,
// after the last snapshot was written.
AsyncFileWriter& Writer() {
    static AsyncFileWriter writer;
    return writer;
}

/// Logs a write the writer reported as failed; the entries are handed over again by the
/// next flush. True when there was one.
bool ReportFailedWrite() {
    const std::string why = Writer().TakeFailure();
    if (why.empty()) return false;
    State& s = S();
    Log::Error("Preferences file " + PrefsStore::FilePath() + " could not be written (" + why + ")");
    if (s.open) s.dirty = true;
    return true;
}

// Tests and relaunches start without an open store.
const bool kRegistered = Statics::Register([] { PrefsStore::Reset(); });

std::string Quoted(const std::string& key) {
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

/// Reads the file's text into entries. Returns an empty fault when the text is sound,
/// otherwise what is wrong with it; entries then hold the members that were valid.
std::string ParseEntries(const std::string& text, std::map<std::string, Entry>& entries) {
    entries.clear();
    if (text.empty()) return "the file is empty";
    const std::size_t bad = Utf8::FirstInvalid(text);
    if (bad != std::string::npos) return "ill-formed UTF-8 at byte " + std::to_string(bad);
    // The parser takes a NUL byte for the end of the text; JSON allows none outside escapes.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        return "not valid JSON (NUL byte at byte " + std::to_string(nul) + ")";
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return "not valid JSON (fault at byte " + std::to_string(e.byte) + ")";
    } catch (const json::exception&) {
        return "not valid JSON (a number is out of range)";
    }
    if (!root.is_object()) {
        return std::string("not a JSON object but ") + (root.is_array() ? "an " : "a ") +
               root.type_name();
    }
    int badMembers = 0;
    std::string first;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const json& v = it.value();
        std::string why;
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
                entries[it.key()] = static_cast<int>(v.get<std::uint64_t>());
                continue;
            }
            why = "an integer out of int range";
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) {
                entries[it.key()] = static_cast<int>(i);
                continue;
            }
            why = "an integer out of int range";
        } else if (v.is_string()) {
            entries[it.key()] = v.get<std::string>();
            continue;
        } else if (v.is_number_float()) {
            why = "a number that is not an int";
        } else {
            why = (v.is_array() || v.is_object() ? "an " : "a ") + std::string(v.type_name());
        }
        if (badMembers++ == 0) first = "member " + Quoted(it.key()) + " is " + why;
    }
    if (badMembers == 0) return {};
    return std::to_string(badMembers) + (badMembers == 1 ? " member" : " members") +
           " neither an int nor a string (" + first + ")";
}

/// Renames the damaged file to the first free prefs.json.damaged-<n>.
std::string KeepAside(const std::string& path, std::string& why) {
    for (int n = 1; n < 100000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            why = ec.message();
            return {};
        }
        return aside;
    }
    why = "no free name";
    return {};
}

/// The file's text for the entries: a JSON object, keys sorted.
std::string FileText(const std::map<std::string, Entry>& entries) {
    json doc = json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

/// The key as the file can hold it.
std::string K(const std::string& key) {
    return Utf8::IsValid(key) ? key : Utf8::Sanitize(key);
}

}  // namespace

void PrefsStore::StartWriter() {
    Writer().Start();
}

bool PrefsStore::Open(const std::string& folder) {
    (void)kRegistered;
    Close();
    State& s = S();
    s = State{};
    s.open = true;
    s.folder = folder;
    // The writer waits from now on: the first flush comes while libraries still load.
    Writer().Start();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = FilePath();
    AtomicFile::RemoveStale(path);  // an interrupted flush; the file itself is whole

    std::string text, readError;
    bool missing = false;
    std::string fault;
    if (!AtomicFile::Read(path, text, &readError, &missing)) {
        if (missing) return true;
        fault = "it cannot be read (" + readError + ")";
    } else {
        fault = ParseEntries(text, s.entries);
        if (fault.empty()) return true;
    }

    std::string why;
    const std::string aside = KeepAside(path, why);
    std::string line = "Preferences file " + path + " is damaged: " + fault;
    line +=
        aside.empty() ? "; it could not be renamed aside (" + why + ")" : "; kept it as " + aside;
    line += s.entries.empty() ? "; starting with an empty store"
                              : "; kept its " + std::to_string(s.entries.size()) +
                                    (s.entries.size() == 1 ? " valid entry" : " valid entries");
    Log::Error(line);
    // The next flush writes a sound file in place of the damaged one.
    s.dirty = true;
    return false;
}

void PrefsStore::Close() {
    if (!S().open) return;
    Flush();
    WaitForWrites();
    Writer().Stop();
    S() = State{};
}

void PrefsStore::Reset() {
    // The file must not change under the next Open, and no write may outlive its folder.
    Writer().Stop();
    Writer().TakeFailure();
    S() = State{};
}

bool PrefsStore::IsOpen() {
    return S().open;
}

const std::string& PrefsStore::Folder() {
    return S().folder;
}

std::string PrefsStore::FilePath() {
    if (!S().open) return {};
    const std::string& f = S().folder;
    return (f.empty() || f.back() == '/') ? f + kFileName : f + "/" + kFileName;
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) {
    auto it = S().entries.find(K(key));
    if (it == S().entries.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

void PrefsStore::SetInt(const std::string& rawKey, int value) {
    const std::string key = K(rawKey);
    auto it = S().entries.find(key);
    if (it != S().entries.end()) {
        if (const int* v = std::get_if<int>(&it->second); v && *v == value) return;
    }
    S().entries[key] = value;
    S().dirty = true;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().entries.find(K(key));
    if (it == S().entries.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PrefsStore::SetString(const std::string& rawKey, const std::string& value) {
    const std::string key = K(rawKey);
    std::string text = value;
    if (!Utf8::IsValid(value)) {
        text = Utf8::Sanitize(value);
        Log::Warning("Preferences: the text for key " + Quoted(key) +
                     " is not valid UTF-8; its bad bytes are stored as U+FFFD");
    }
    auto it = S().entries.find(key);
    if (it != S().entries.end()) {
        if (const auto* v = std::get_if<std::string>(&it->second); v && *v == text) return;
    }
    S().entries[key] = std::move(text);
    S().dirty = true;
}

bool PrefsStore::HasKey(const std::string& key) {
    return S().entries.count(K(key)) != 0;
}

std::vector<std::string> PrefsStore::Keys() {
    std::vector<std::string> keys;
    keys.reserve(S().entries.size());
    for (const auto& [key, value] : S().entries) keys.push_back(key);
    return keys;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (S().entries.erase(K(key)) != 0) S().dirty = true;
}

void PrefsStore::DeleteAll() {
    S().entries.clear();
    S().dirty = true;
}

bool PrefsStore::Flush() {
    State& s = S();
    if (!s.open) {
        if (!s.warnedNotOpen) {
            Log::Error("Preferences store is not open; changes stay in memory only");
            s.warnedNotOpen = true;
        }
        return false;
    }
    const bool failed = ReportFailedWrite();
    if (!s.dirty) return !failed;
    // The frame pays for a copy of the entries; the text is made on the writer's thread.
    Writer().Submit(FilePath(), [entries = s.entries] { return FileText(entries); });
    s.dirty = false;
    return !failed;
}

bool PrefsStore::WaitForWrites() {
    Writer().Wait();
    const bool failed = ReportFailedWrite();
    return S().open && !failed;
}

void PrefsStore::SetWriteHook(std::function<void(const std::string& text)> hook) {
    if (!hook) {
        Writer().SetWriteHook(nullptr);
        return;
    }
    Writer().SetWriteHook(
        [hook = std::move(hook)](const std::string&, const std::string& text) { hook(text); });
}

}  // namespace engine
