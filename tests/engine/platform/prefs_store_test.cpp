/*
 * Exercises a static key-value store through the folder it writes, comparing the exact bytes of
 * prefs.json and what a reopened store reads back. Setters and deletes change memory, Flush hands
 * a snapshot of the entries to a writer thread, and WaitForWrites reports how the writing went. A
 * test must therefore wait before it looks at the folder, either directly or through FileText.
 * Restart stands in for a crash, while Close is the orderly end that also writes unflushed
 * changes. The second half feeds Open a table of damaged files and checks what is logged, set
 * aside and kept.
 */
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "tests/support/temp_folder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using testing_support::TempFolder;

namespace {

// Starts each test with an open store on a folder that holds no prefs.json. Since the store is
// static, the tests share it, and the fixture resets the engine's statics on both sides of each
// test.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(false);  // faults are checked through LogCapture
        ASSERT_FALSE(dir.Path().empty());
        ASSERT_TRUE(PrefsStore::Open(dir.Path()));
    }
    void TearDown() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(true);
    }
    /// Drops the store without writing, as a crash would, and opens the folder again.
    bool Restart() {
        // Reset drops changes that were never flushed but finishes the writes already handed over,
        // so the reopened store sees exactly the last flushed state.
        PrefsStore::Reset();
        return PrefsStore::Open(dir.Path());
    }
    /// The file once every flushed snapshot was written.
    std::string FileText() const {
        // The result of the wait is dropped here, so a test that cares whether the write succeeded
        // has to call WaitForWrites itself before this.
        PrefsStore::WaitForWrites();
        return TempFolder::ReadFile(dir.File("prefs.json"));
    }

    // gtest builds a new fixture object for each test and destroys it after TearDown, so this
    // member is still alive while TearDown resets the statics.
    TempFolder dir;
};

TEST_F(PrefsStoreTest, EntriesReachTheFileAsJsonMembersAndComeBack) {
    // The length is given because the text holds a NUL, at which the plain constructor would stop:
    // 19 bytes, counting two for the first letter and one for each escaped character.
    const std::string odd = std::string("\xD0\x81lka \"q\" \\ \n\t\x01 a\0b", 19);
    PrefsStore::SetInt("coins", 42);
    PrefsStore::SetInt("max", INT_MAX);
    PrefsStore::SetInt("min", INT_MIN);
    PrefsStore::SetString("empty", "");
    PrefsStore::SetString("odd", odd);
    ASSERT_TRUE(PrefsStore::Flush());
    // Members come out sorted by key, not in the order they were set: "empty" was set after "min"
    // yet stands second. Control characters, NUL included, are escaped, while the two-byte letter
    // stays as raw UTF-8.
    EXPECT_EQ(FileText(),
              "{\"coins\":42,\"empty\":\"\",\"max\":2147483647,\"min\":-2147483648,"
              "\"odd\":\"\xD0\x81lka \\\"q\\\" \\\\ \\n\\t\\u0001 a\\u0000b\"}");

    // The capture starts before the restart so that an error logged while the file is read back
    // would be counted.
    LogCapture log;
    ASSERT_TRUE(Restart());
    EXPECT_EQ(PrefsStore::GetInt("coins"), 42);
    EXPECT_EQ(PrefsStore::GetInt("max"), INT_MAX);
    EXPECT_EQ(PrefsStore::GetInt("min"), INT_MIN);
    EXPECT_TRUE(PrefsStore::HasKey("empty"));
    EXPECT_EQ(PrefsStore::GetString("empty", "none"), "");
    EXPECT_EQ(PrefsStore::GetString("odd"), odd);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, IntAndTextEntriesReplaceEachOtherAndReadAsDefaultAcrossKinds) {
    PrefsStore::SetInt("k", 1);
    // Reading an entry as the other kind gives the caller's default, with no conversion. A key has
    // one entry at a time, so the SetString below replaces the number and GetInt then falls back
    // to 7.
    EXPECT_EQ(PrefsStore::GetString("k", "d"), "d");
    PrefsStore::SetString("k", "t");
    EXPECT_EQ(PrefsStore::GetInt("k", 7), 7);
    EXPECT_EQ(PrefsStore::GetString("k"), "t");
    EXPECT_EQ(PrefsStore::GetInt("absent", 5), 5);
    EXPECT_FALSE(PrefsStore::HasKey("absent"));

    // Zero is a stored value like others: the member must appear in the file, unlike the deleted
    // "k".
    PrefsStore::SetInt("other", 0);
    PrefsStore::DeleteKey("k");
    PrefsStore::DeleteKey("never there");
    EXPECT_FALSE(PrefsStore::HasKey("k"));
    ASSERT_TRUE(PrefsStore::Flush());
    EXPECT_EQ(FileText(), "{\"other\":0}");
    PrefsStore::DeleteAll();
    ASSERT_TRUE(PrefsStore::Flush());
    // Deleting everything leaves an empty object in the file, not a missing file, and the next
    // Open accepts it.
    EXPECT_EQ(FileText(), "{}");
    ASSERT_TRUE(Restart());
    EXPECT_FALSE(PrefsStore::HasKey("other"));
}

TEST_F(PrefsStoreTest, FlushLeavesOnlyTheFileAndOpenRemovesATornTemporary) {
    PrefsStore::SetInt("coins", 5);
    ASSERT_TRUE(PrefsStore::Flush());
    // Names lists the folder as it is at that moment, so without this wait the temporary could
    // still be there or the file not yet in place.
    ASSERT_TRUE(PrefsStore::WaitForWrites());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});

    // What a crash in the middle of a flush leaves: the old file and a partial temporary.
    TempFolder::WriteFile(dir.File("prefs.json.tmp"), "{\"coins\":6,\"na");
    LogCapture log;
    ASSERT_TRUE(Restart());
    // The value is 5, from the last complete file. The 6 in the torn temporary is never taken up,
    // and its removal is not logged as an error.
    EXPECT_EQ(PrefsStore::GetInt("coins"), 5);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, CloseWritesPendingChangesWhileACrashLosesOnlyUnflushedOnes) {
    PrefsStore::SetInt("flushed", 1);
    ASSERT_TRUE(PrefsStore::Flush());
    PrefsStore::SetInt("pending", 2);
    // Only the first entry was flushed before this simulated crash, so "flushed" returns and
    // "pending" is gone.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(PrefsStore::GetInt("flushed"), 1);
    EXPECT_FALSE(PrefsStore::HasKey("pending"));

    PrefsStore::SetInt("pending", 2);
    // No Flush comes before this, so the value read after reopening shows that Close wrote the
    // pending change by itself.
    PrefsStore::Close();
    EXPECT_FALSE(PrefsStore::IsOpen());
    ASSERT_TRUE(PrefsStore::Open(dir.Path()));
    EXPECT_EQ(PrefsStore::GetInt("pending"), 2);
}

TEST_F(PrefsStoreTest, AFailedWriteIsReportedAndRetriedByTheNextFlush) {
    PrefsStore::SetInt("coins", 3);
    // Taking the folder away makes the write fail on the writer thread. Flush can't know that yet
    // and returns true, so the failure comes out in WaitForWrites and in the log.
    std::filesystem::remove_all(dir.Path());
    LogCapture log;
    EXPECT_TRUE(PrefsStore::Flush());  // handed over; the disk has not been tried yet
    EXPECT_FALSE(PrefsStore::WaitForWrites());
    EXPECT_EQ(log.Count(LogLevel::Error, "could not be written"), 1);
    EXPECT_TRUE(PrefsStore::WaitForWrites()) << "a failure is reported once";

    // Nothing changed since, yet the entries go again.
    std::filesystem::create_directories(dir.Path());
    // No setter ran since the failure, so a store that skipped unchanged entries would write
    // nothing here. The failed write has to leave the entries marked as still to be saved.
    EXPECT_TRUE(PrefsStore::Flush());
    EXPECT_TRUE(PrefsStore::WaitForWrites());
    EXPECT_EQ(FileText(), "{\"coins\":3}");
}

// A gate the writer's thread waits at before each write, so a test decides when the disk
// moves. Waits give up after a while, so a flush that waited for the disk fails the test
// instead of hanging it.
class WriterGate {
public:
    WriterGate() {
        // The hook records the text first and then waits, so Reached can see a write that is being
        // held. Once _released is set it stays set, and later writes pass without stopping.
        // wait_for gives up the mutex while it waits, which lets Written and Release get in.
        PrefsStore::SetWriteHook([this](const std::string& text) {
            std::unique_lock lock(_mutex);
            _written.push_back(text);
            _arrived.notify_all();
            _open.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
        });
    }
    ~WriterGate() {
        // The order matters because the hook captures this. The writer is let go first, or the
        // wait would last until the gate times out; then the writes finish; only then is the hook
        // removed, before the mutex and conditions it uses are destroyed. It also covers a test
        // that leaves early through a failed ASSERT.
        Release();
        PrefsStore::WaitForWrites();
        PrefsStore::SetWriteHook(nullptr);
    }
    /// Waits until the writer holds at the gate with its n-th text.
    bool Reached(std::size_t n) {
        std::unique_lock lock(_mutex);
        // Returns false on a timeout. The count includes texts already let through, so n counts
        // from the start of the gate and not from the last call.
        return _arrived.wait_for(lock, std::chrono::seconds(10), [&] { return _written.size() >= n; });
    }
    void Release() {
        std::lock_guard lock(_mutex);
        _released = true;
        _open.notify_all();
    }
    /// The texts the writer took up, in order.
    std::vector<std::string> Written() {
        std::lock_guard lock(_mutex);
        return _written;
    }

private:
    // Guards _written and _released, which the test's thread and the writer's thread both touch.
    std::mutex _mutex;
    std::condition_variable _arrived, _open;
    std::vector<std::string> _written;
    bool _released = false;
};

TEST_F(PrefsStoreTest, FlushHandsOverWithoutWaitingAndTheLatestSnapshotWins) {
    WriterGate gate;
    PrefsStore::SetInt("coins", 1);
    ASSERT_TRUE(PrefsStore::Flush());
    // Makes sure the writer has taken the first snapshot before more are flushed. Without this,
    // the first could still be waiting in the queue and be overtaken itself, and the expected list
    // of two texts would not hold.
    ASSERT_TRUE(gate.Reached(1));
    // The writer is held at the disk; flushes go on returning and queue their snapshots.
    EXPECT_TRUE(dir.Names().empty());
    PrefsStore::SetInt("coins", 2);
    EXPECT_TRUE(PrefsStore::Flush());
    PrefsStore::SetInt("coins", 3);
    PrefsStore::SetString("name", "x");
    EXPECT_TRUE(PrefsStore::Flush());
    EXPECT_TRUE(dir.Names().empty()) << "nothing reached the disk while the writer was held";
    // Still one text: the snapshots with 2 and 3 wait behind the held write, and the later one
    // replaces the earlier.
    EXPECT_EQ(gate.Written().size(), 1u);

    gate.Release();
    ASSERT_TRUE(PrefsStore::WaitForWrites());
    // The snapshot that was overtaken while it waited is never written.
    EXPECT_EQ(gate.Written(), (std::vector<std::string>{"{\"coins\":1}", "{\"coins\":3,\"name\":\"x\"}"}));
    EXPECT_EQ(TempFolder::ReadFile(dir.File("prefs.json")), "{\"coins\":3,\"name\":\"x\"}");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, CloseAndResetFinishTheFlushedWritesFirst) {
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "Close" : "Reset");
        // Slows each write by 50 ms, so a Close or Reset that returned before the write was done
        // would be caught by the file check below.
        PrefsStore::SetWriteHook(
            [](const std::string&) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        PrefsStore::SetInt("flushed", close ? 1 : 2);
        ASSERT_TRUE(PrefsStore::Flush());
        PrefsStore::SetInt("unflushed", 5);
        if (close)
            PrefsStore::Close();
        else
            PrefsStore::Reset();
        PrefsStore::SetWriteHook(nullptr);
        // Read straight away: whatever the store handed over is on disk already.
        const std::string expected = close ? "{\"flushed\":1,\"unflushed\":5}" : "{\"flushed\":2}";
        EXPECT_EQ(TempFolder::ReadFile(dir.File("prefs.json")), expected);
        ASSERT_TRUE(PrefsStore::Open(dir.Path()));
        // The first round's Close saved "unflushed", and the reopened store has it again. Unless
        // it is removed, the second round's Flush would write it and the expected {"flushed":2}
        // would not match.
        PrefsStore::DeleteKey("unflushed");
    }
}

TEST_F(PrefsStoreTest, ClosedStoreKeepsEntriesInMemoryAndSaysSoOnce) {
    // Closes the store that SetUp opened. As nothing was flushed, the folder must stay empty to
    // the end, which also shows that opening alone creates no file.
    PrefsStore::Reset();
    LogCapture log;
    PrefsStore::SetInt("coins", 4);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 4);
    EXPECT_FALSE(PrefsStore::Flush());
    EXPECT_FALSE(PrefsStore::Flush());
    EXPECT_EQ(log.Count(LogLevel::Error, "not open"), 1);
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(PrefsStoreTest, IllFormedUtf8TextIsStoredWithReplacementCharacters) {
    LogCapture log;
    // The literal is split because b is a hex digit and would be read as part of the \xFF escape.
    // Each bad byte becomes one replacement character: one for FF and two for C0 AF.
    PrefsStore::SetString("name",
                          "a\xFF"
                          "b\xC0\xAF");
    EXPECT_EQ(log.Count(LogLevel::Warning, "not valid UTF-8"), 1);
    const std::string expected =
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_EQ(PrefsStore::GetString("name"), expected);
    PrefsStore::SetInt("key\xFF", 8);
    ASSERT_TRUE(PrefsStore::Flush());
    ASSERT_TRUE(Restart());
    EXPECT_EQ(PrefsStore::GetString("name"), expected);
    // The lookup uses the ill-formed key and still finds the entry, so keys are repaired on
    // reading as well as on storing. Keys then lists the repaired form.
    EXPECT_EQ(PrefsStore::GetInt("key\xFF"), 8);
    EXPECT_EQ(PrefsStore::Keys(), (std::vector<std::string>{"key\xEF\xBF\xBD", "name"}));
}

// ---- damaged files ----

struct DamagedCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* label;
    // A std::string and not a C string because some cases contain NUL bytes, which need an
    // explicit length.
    std::string bytes;
    const char* fault;                // part of the log line
    std::map<std::string, int> kept;  // valid members that survive
};

// gtest uses this to print the parameter, so a failure shows the label instead of raw, possibly
// huge bytes.
std::ostream& operator<<(std::ostream& os, const DamagedCase& c) {
    return os << c.label;
}

// For depth 2 this gives {"coins":[[]]}, which is valid JSON at whatever depth, so a deep case
// tests the parser's handling of nesting and not of syntax.
std::string Nested(int depth) {
    return "{\"coins\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Two kinds of damage are told apart. Text that is not a well-formed JSON object, or not UTF-8, is
// reported as a whole, with byte positions counted from 0: {"name":" takes nine bytes, so the bad
// one after it is byte 9. In a sound object only the unusable members are dropped: 2147483648 is
// one above INT_MAX and goes, while "coins" beside it stays. The deep cases must end in a report,
// not in an exhausted stack.
const DamagedCase kDamaged[] = {
    {"empty", "", "empty", {}},
    {"truncated", "{\"coins\":42,\"name\":\"ab", "not valid JSON", {}},
    {"truncated_after_member", "{\"coins\":42,", "not valid JSON", {}},
    {"array", "[1,2,3]", "not a JSON object", {}},
    {"string", "\"hello\"", "not a JSON object", {}},
    {"number", "42", "not a JSON object", {}},
    {"null", "null", "not a JSON object", {}},
    {"trailing_garbage", "{\"coins\":1}x", "not valid JSON", {}},
    {"two_objects", "{}{}", "not valid JSON", {}},
    {"member_types",
     "{\"coins\":42,\"f\":1.5,\"b\":true,\"n\":null,\"a\":[1],\"o\":{}}",
     "5 members",
     {{"coins", 42}}},
    {"int_too_big", "{\"coins\":42,\"big\":2147483648}", "out of int range", {{"coins", 42}}},
    {"int_too_small", "{\"small\":-2147483649,\"keys\":2}", "out of int range", {{"keys", 2}}},
    {"beyond_64_bits", "{\"x\":99999999999999999999999}", "not an int", {}},
    {"number_overflow", "{\"x\":1e400}", "out of range", {}},
    {"utf8_in_value", "{\"name\":\"\xC3\x28\"}", "ill-formed UTF-8 at byte 9", {}},
    {"utf8_surrogate", "{\"name\":\"\xED\xA0\x80\"}", "ill-formed UTF-8", {}},
    {"utf8_overlong", "{\"\xC0\xAF\":1}", "ill-formed UTF-8 at byte 2", {}},
    {"lone_surrogate_escape", "{\"name\":\"\\ud800\"}", "not valid JSON", {}},
    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), "ill-formed UTF-8", {}},
    {"nul_bytes", std::string("{\"coins\":1}\0\0\0", 14), "not valid JSON", {}},
    {"deep_nesting", Nested(100000), "1 member", {}},
    {"deep_open", std::string(200000, '['), "not valid JSON", {}},
};

class PrefsDamagedFile : public ::testing::TestWithParam<DamagedCase> {
protected:
    // Leaves the store closed, unlike the other fixture, because the test has to place the damaged
    // file before Open runs.
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(true);
    }
    TempFolder dir;
};

TEST_P(PrefsDamagedFile, IsLoggedKeptAsideAndReplacedBySoundFile) {
    const DamagedCase& c = GetParam();
    const std::string path = dir.File("prefs.json");
    TempFolder::WriteFile(path, c.bytes);

    LogCapture log;
    // False means damage was found, not that the store is unusable: the surviving entries are read
    // from it below.
    EXPECT_FALSE(PrefsStore::Open(dir.Path()));
    // An ASSERT because back() on the next line needs at least one logged line.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines().back().text;
    EXPECT_NE(line.find(path + " is damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    EXPECT_NE(line.find("prefs.json.damaged-1"), std::string::npos) << line;
    EXPECT_EQ(TempFolder::ReadFile(dir.File("prefs.json.damaged-1")), c.bytes);

    // The default -99 is no value in the table, so a lost entry can't pass for a kept one.
    for (const auto& [key, value] : c.kept) EXPECT_EQ(PrefsStore::GetInt(key, -99), value) << key;
    for (const char* gone : {"f", "b", "n", "a", "o", "big", "small", "x", "name"})
        EXPECT_FALSE(PrefsStore::HasKey(gone)) << gone;

    PrefsStore::Close();
    // Drops the first Open's error, so the count below covers the second Open alone, which must
    // find nothing wrong.
    log.Clear();
    EXPECT_TRUE(PrefsStore::Open(dir.Path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& [key, value] : c.kept) EXPECT_EQ(PrefsStore::GetInt(key, -99), value) << key;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamagedFile, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrefsStoreTest, EachDamagedFileGetsItsOwnAsideName) {
    // SetUp opened the store on this folder, so it is closed before a file is planted under it.
    PrefsStore::Reset();
    TempFolder::WriteFile(dir.File("prefs.json"), "first");
    EXPECT_FALSE(PrefsStore::Open(dir.Path()));
    PrefsStore::Reset();  // nothing written: the damaged name is free again
    TempFolder::WriteFile(dir.File("prefs.json"), "second");
    EXPECT_FALSE(PrefsStore::Open(dir.Path()));
    EXPECT_EQ(TempFolder::ReadFile(dir.File("prefs.json.damaged-1")), "first");
    // The second file takes the next free number, so the first one's bytes are not overwritten.
    EXPECT_EQ(TempFolder::ReadFile(dir.File("prefs.json.damaged-2")), "second");
}

}  // namespace
