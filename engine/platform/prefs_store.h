#pragma once
// PrefsStore: the process-wide key-value preferences store with int and text entries.
//
// The entries live in memory and in one file, prefs.json, in the folder given to Open
// (normally DataFolder::Path()): a JSON object whose members are the entries, ints as
// JSON numbers and texts as JSON strings, keys sorted.
//
// - Flush writes the whole store atomically: a temporary file in the same folder is
//   written and synced, renamed over prefs.json, and the folder is synced; a crash leaves
//   the old or the new file, never a torn one. Writes are synchronous.
// - A damaged file (unreadable, not JSON, not an object, ill-formed UTF-8, a member that is
//   neither an int within int range nor a string) is logged with one error line naming the
//   file and the fault, and renamed aside to prefs.json.damaged-<n> (never deleted). When
//   the file is a JSON object, its valid members are kept and only the bad ones dropped;
//   otherwise the store starts empty.
// - Close flushes: the app closes the store at shutdown so changes that were set but not
//   yet flushed reach the disk.
// - Before Open (or after Close) the store keeps entries in memory only and Flush reports
//   failure.
// Keys, like texts, are UTF-8; a key with ill-formed bytes names the entry whose key has
// U+FFFD in their place, so it means the same entry before and after a restart.
// Statics::ResetAll() drops the store as Reset() does. Main thread only.
#include <string>
#include <vector>

namespace engine {

class PrefsStore {
public:
    /// Opens the store in the folder (created when missing), reading its prefs.json.
    /// An open store is closed (and flushed) first. Returns false when the file was damaged
    /// or unreadable (the store is usable either way).
    static bool Open(const std::string& folder);
    /// Flushes and closes the store; entries are dropped from memory. Nothing when closed.
    static void Close();
    /// Drops the store without writing anything (tests; also what a crash looks like).
    static void Reset();
    /// True between Open and Close.
    static bool IsOpen();
    /// The folder and the file of the open store; empty when closed.
    static const std::string& Folder();
    static std::string FilePath();

    /// The int under the key; the default when absent or when the entry is a text.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Sets an int entry (replacing a text entry under the key). Not flushed.
    static void SetInt(const std::string& key, int value);
    /// The text under the key; the default when absent or when the entry is an int.
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    /// Sets a text entry (replacing an int entry). Ill-formed UTF-8 is stored with U+FFFD
    /// in place of the bad bytes, with a warning. Not flushed.
    static void SetString(const std::string& key, const std::string& value);
    /// True when an entry of either kind exists under the key.
    static bool HasKey(const std::string& key);
    /// Every key, sorted.
    static std::vector<std::string> Keys();
    /// Removes the entry; unknown keys are ignored. Not flushed.
    static void DeleteKey(const std::string& key);
    /// Removes every entry. Not flushed.
    static void DeleteAll();
    /// Writes the store to disk when it changed since the last write. Returns true when the
    /// file holds the entries; false (logged) when it could not be written or the store is
    /// not open.
    static bool Flush();
};

}  // namespace engine
