#pragma once
// PrefsStore: the process-wide key-value preferences store with int and text entries.
//
// The entries live in memory and in one file, prefs.json, in the folder given to Open
// (normally DataFolder::Path()): a JSON object whose members are the entries, ints as
// JSON numbers and texts as JSON strings, keys sorted.
//
// - Flush hands a snapshot of the whole store to a background writer and returns without
//   waiting for the disk, so a frame that saves never stalls on it. The writer writes each
//   snapshot atomically: a temporary file in the same folder is written and synced,
//   renamed over prefs.json, and the folder is synced; a crash leaves the old or the new
//   file, never a torn one. Snapshots reach the disk in the order they were flushed; one
//   that is still waiting when a newer one comes is skipped, since the newer one holds
//   every entry (last write wins). A crash loses at most the snapshots not yet written.
// - WaitForWrites blocks until every flushed snapshot is on disk; Close and Reset wait
//   for them too. A write that failed is logged on the main thread (by the next Flush,
//   WaitForWrites or Close), and the next Flush hands the entries over again.
// - A damaged file (unreadable, not JSON, not an object, ill-formed UTF-8, a member that is
//   neither an int within int range nor a string) is logged with one error line naming the
//   file and the fault, and renamed aside to prefs.json.damaged-<n> (never deleted). When
//   the file is a JSON object, its valid members are kept and only the bad ones dropped;
//   otherwise the store starts empty.
// - Close flushes and waits: the app closes the store at shutdown so changes that were set
//   but not yet flushed reach the disk before the process ends.
// - Before Open (or after Close) the store keeps entries in memory only and Flush reports
//   failure.
// Keys, like texts, are UTF-8; a key with ill-formed bytes names the entry whose key has
// U+FFFD in their place, so it means the same entry before and after a restart.
// Statics::ResetAll() drops the store as Reset() does. Main thread only (the writer's
// thread is the store's own).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PrefsStore {
public:
    /// Opens the store in the folder (created when missing), reading its prefs.json.
    /// An open store is closed (and flushed) first. Returns false when the file was damaged
    /// or unreadable (the store is usable either way).
    static bool Open(const std::string& folder);
    /// Starts the writer's thread now (Open starts it too): a program that loads libraries
    /// on helper threads as it starts makes its threads first, since making one waits for
    /// the dynamic loader a library being loaded holds.
    static void StartWriter();
    /// Flushes and closes the store once every flushed snapshot is on disk; entries are
    /// dropped from memory. Nothing when closed.
    static void Close();
    /// Drops the store without writing the changes that were not flushed (tests; what a
    /// crash right after the last flush's write looks like). Snapshots already flushed are
    /// written first.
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
    /// Hands a snapshot of the store to the background writer when it changed since the
    /// last one (or the last write failed) and returns at once. False (logged) when the
    /// store is not open or an earlier write failed; the entries are handed over again then.
    static bool Flush();
    /// Blocks until every flushed snapshot is on disk. True when the file holds the last
    /// flushed entries; false when a write failed (logged) or the store is not open.
    static bool WaitForWrites();
    /// Sets a hook the writer's thread runs before each write of the file, with the text it
    /// is about to write (tests slow the disk down or watch the order with it); empty for
    /// none. Kept until changed, across Open, Close and Reset.
    static void SetWriteHook(std::function<void(const std::string& text)> hook);
};

}  // namespace engine
