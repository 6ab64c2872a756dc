/*
 * Tests how the profile record moves between memory, one preference key and files. Load reads the
 * stored text over a default record, the setters change memory only, and Save writes the whole
 * record back as compact text. An import puts a file's text under the key without touching the
 * loaded record, so Load has to come before the next Save or the import is lost. A text that
 * cannot be read leaves the defaults in memory and is copied to a backup key, because the next
 * Save replaces it.
 */
#include "game/foundation/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/prefs_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using kelvane::Profile;
using kelvane::ProfileData;
using kelvane::ThemeData;
using testing_support::TempFolder;

namespace {

constexpr const char* kKey = "Kelvane_ProfileData";
constexpr const char* kBackup = "Kelvane_ProfileData_Unreadable";
// Tests compare the whole stored string with this one, so key order, spacing and default values
// are all part of what they hold fixed.
const std::string kDefaultText =
    "{\"m_version\":1,\"_keysGotLevelList\":[],\"_level\":0,\"_stage\":0,"
    "\"_levelManagerSelection\":0,\"_stageWithKey\":-1,\"_themeData\":{\"_themeColorIndex\":-1,"
    "\"_themeIndex\":-1,\"_isBonus\":false},\"_firstRun\":true}";

using ProfileTest = testing_support::PrefsFixture;

void ExpectDefault(const ProfileData& d) {
    EXPECT_EQ(d.CurVersion(), 1);
    EXPECT_TRUE(d.KeysGotLevelList().empty());
    EXPECT_EQ(d.Level(), 0);
    EXPECT_EQ(d.Stage(), 0);
    EXPECT_EQ(d.LevelManagerSelection(), 0);
    EXPECT_EQ(d.StageWithKey(), -1);
    EXPECT_EQ(d.ThemeData(), ThemeData(-1, -1, false));
    EXPECT_TRUE(d.FirstRun());
    EXPECT_EQ(d.LevelWithoutKeyPair(), std::make_pair(0, false));
}

// Each value differs from its default, 0 against -1 for the stage with key for example, so a field
// lost on the way to the store or back is noticed.
void Fill(ProfileData& d) {
    d.SetKeysGotLevelList({3, 7});
    d.SetLevel(12);
    d.SetStage(1);
    d.SetLevelManagerSelection(2);
    d.SetStageWithKey(0);
    d.SetThemeData(ThemeData(2, 1, true));
    d.SetFirstRun(false);
    d.SetLevelWithoutKeyPair({13, true});
}

TEST_F(ProfileTest, FirstLaunchGivesTheDefaultRecordAndSavesNothingUntilASavePoint) {
    Profile p;
    p.Load();
    ExpectDefault(p.Data());
    EXPECT_FALSE(PrefsStore::HasKey(kKey));
    p.Data().SetFirstRun(false);
    EXPECT_FALSE(PrefsStore::HasKey(kKey));
    p.Save();
    const std::string saved = Disk()[kKey];
    // The expected ending is exactly 18 characters long, and it carries the flag changed in memory
    // before the save.
    EXPECT_EQ(saved.substr(saved.size() - 18), "\"_firstRun\":false}");
}

TEST_F(ProfileTest, StoredTextIsCompactWithKeysInOrderAndWithoutThePair) {
    Profile p;
    p.Load();
    p.Save();
    EXPECT_EQ(PrefsStore::GetString(kKey), kDefaultText);
    // This sets the pair as well, yet the text expected below has no key for it.
    Fill(p.Data());
    p.Save();
    EXPECT_EQ(PrefsStore::GetString(kKey),
              "{\"m_version\":1,\"_keysGotLevelList\":[3,7],\"_level\":12,\"_stage\":1,"
              "\"_levelManagerSelection\":2,\"_stageWithKey\":0,\"_themeData\":{"
              "\"_themeColorIndex\":2,\"_themeIndex\":1,\"_isBonus\":true},\"_firstRun\":false}");
}

TEST_F(ProfileTest, SaveThenLoadGivesBackEveryStoredFieldAndResetsThePair) {
    {
        Profile p;
        p.Load();
        Fill(p.Data());
        p.Save();
    }
    Restart();
    Profile p;
    p.Load();
    const ProfileData& d = p.Data();
    EXPECT_EQ(d.KeysGotLevelList(), (std::vector<int>{3, 7}));
    EXPECT_EQ(d.Level(), 12);
    EXPECT_EQ(d.Stage(), 1);
    EXPECT_EQ(d.LevelManagerSelection(), 2);
    EXPECT_EQ(d.StageWithKey(), 0);
    EXPECT_EQ(d.ThemeData(), ThemeData(2, 1, true));
    EXPECT_FALSE(d.FirstRun());
    // The pair was (13, true) when saved; being absent from the text, it comes back at its
    // default.
    EXPECT_EQ(d.LevelWithoutKeyPair(), std::make_pair(0, false));
}

TEST_F(ProfileTest, LevelAndStageRaiseOnlyOnChangeAfterTheFieldChanged) {
    ProfileData d;
    std::vector<int> levels, stages;
    d.OnLevelChanged.Subscribe([&](int v) {
        EXPECT_EQ(d.Level(), v);
        levels.push_back(v);
    });
    d.OnStageChanged.Subscribe([&](int v) {
        EXPECT_EQ(d.Stage(), v);
        stages.push_back(v);
    });
    // A fresh record already has 0 for both, so these two calls are no change, and neither is the
    // second 4 below.
    d.SetLevel(0);
    d.SetStage(0);
    d.SetLevel(4);
    d.SetLevel(4);
    d.SetStage(2);
    EXPECT_EQ(levels, std::vector<int>{4});
    EXPECT_EQ(stages, std::vector<int>{2});
}

TEST_F(ProfileTest, KeysMissingFromTheTextKeepTheirDefaultsAndNothingIsSaved) {
    // The spaces set this text apart from the compact form, so finding it unaltered afterwards
    // shows that Load did not save.
    const std::string text =
        "{ \"m_version\": 1, \"_level\": 4, \"_themeData\": {\"_themeIndex\": 3} }";
    PrefsStore::SetString(kKey, text);
    Profile p;
    p.Load();
    EXPECT_EQ(p.Data().Level(), 4);
    EXPECT_EQ(p.Data().StageWithKey(), -1);
    // The nested record is filled field by field too: only the theme index is given, and the other
    // two fields keep -1 and false.
    EXPECT_EQ(p.Data().ThemeData(), ThemeData(-1, 3, false));
    EXPECT_TRUE(p.Data().FirstRun());
    EXPECT_EQ(PrefsStore::GetString(kKey), text);

    // The same Profile loads again, and the level 4 of the first load must not remain: each load
    // starts from the defaults.
    PrefsStore::SetString(kKey, "{}");
    p.Load();
    ExpectDefault(p.Data());
}

TEST_F(ProfileTest, AnOlderVersionIsSavedAtEveryLoadBecauseItIsNotRaised) {
    for (const char* version : {"0", "-5"}) {
        // The level stands before the version here, while a save writes the version first, so the
        // order found below shows that Load rewrote the text.
        const std::string text = std::string("{\"_level\": 3, \"m_version\": ") + version + "}";
        PrefsStore::SetString(kKey, text);
        Profile p;
        p.Load();
        EXPECT_EQ(p.Data().CurVersion(), std::stoi(version));
        const std::string saved = PrefsStore::GetString(kKey);
        // With start position 0, rfind can match only at the beginning, which makes this a check
        // of the prefix.
        EXPECT_EQ(saved.rfind(std::string("{\"m_version\":") + version +
                                  ",\"_keysGotLevelList\":[],\"_level\":3,",
                              0),
                  0u)
            << saved;
        EXPECT_EQ(Disk()[kKey], saved);
        p.Load();  // the canonical text is still old, so it is saved again
        EXPECT_EQ(PrefsStore::GetString(kKey), saved);
    }
    // At version 1 nothing is rewritten: the space after the colon would vanish in a save.
    const std::string current = "{\"m_version\": 1}";
    PrefsStore::SetString(kKey, current);
    Profile p;
    p.Load();
    EXPECT_EQ(PrefsStore::GetString(kKey), current);
}

TEST_F(ProfileTest, ImportedTextIsReadAtTheNextLoadAndASaveBeforeItWins) {
    const std::string file = dir.File("import.json");
    TempFolder::WriteFile(file, "{\"_level\":9}");
    Profile p;
    p.Load();
    p.Data().SetLevel(2);
    LogCapture log;
    p.LoadFromFile(file);
    EXPECT_EQ(log.Count(LogLevel::Info, "Profile loaded from " + file), 1);
    // The file's text goes to the key unchanged and is flushed, while the record in memory stays
    // at level 2.
    EXPECT_EQ(Disk()[kKey], "{\"_level\":9}");
    EXPECT_EQ(p.Data().Level(), 2);
    p.Save();  // the app losing focus
    Profile reader;
    reader.Load();
    EXPECT_EQ(reader.Data().Level(), 2);

    // No save comes between this import and the load, so level 9 gets through this time.
    p.LoadFromFile(file);
    p.Load();
    EXPECT_EQ(p.Data().Level(), 9);

    log.Clear();
    p.LoadFromFile(dir.File("missing.json"));
    EXPECT_EQ(log.Count(LogLevel::Error, "missing.json cannot be read"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

TEST_F(ProfileTest, ExportGoesToAFileNamedAfterTheLocalClock) {
    // A virtual clock makes the file name predictable. The fraction is cut and not rounded:
    // 63900000123.75 gives 63900000123, where rounding would end in 124.
    engine::WallClock::UseVirtual(63'900'000'123.75);
    Profile p;
    p.Load();
    Fill(p.Data());
    LogCapture log;
    p.SaveToFile();
    const std::string path = dir.File("profile_63900000123.log");
    EXPECT_EQ(log.Count(LogLevel::Info, "Saved to " + path), 1);
    p.Save();
    EXPECT_EQ(TempFolder::ReadFile(path), PrefsStore::GetString(kKey));
}

TEST_F(ProfileTest, ClearSavesAFreshRecordWhileTheOldOneStaysUsable) {
    Profile p;
    p.Load();
    // This reference is taken before Clear and used after it, so the old record must stay alive
    // although the profile has moved on to another one.
    ProfileData& old = p.Data();
    old.SetLevel(5);
    p.Clear();
    EXPECT_NE(&p.Data(), &old);
    ExpectDefault(p.Data());
    EXPECT_EQ(PrefsStore::GetString(kKey), kDefaultText);
    old.SetLevel(6);  // a part that kept the old record changes an unsaved one
    p.Save();
    EXPECT_EQ(PrefsStore::GetString(kKey), kDefaultText);
}

// ---- stored texts that cannot be read ----

struct Unreadable {
    const char* label;
    std::string text;
};

// Used by gtest to print a failing case, which then shows its label and not raw bytes.
std::ostream& operator<<(std::ostream& os, const Unreadable& c) {
    return os << c.label;
}

// The cases range from text that is no JSON, through JSON whose top level is no object, to single
// fields of a wrong type or out of range. A partly readable field is not kept: in list_element the
// 1 goes too. The binary case passes its length, 11, because a plain literal would end at its
// first zero byte.
const Unreadable kUnreadable[] = {
    {"not_json", "level twelve"},
    {"truncated", "{\"m_version\":1,\"_keysGotLevelList\":[3,"},
    {"array", "[1,2]"},
    {"null", "null"},
    {"number", "42"},
    {"string", "\"profile\""},
    {"level_as_text", "{\"_level\":\"5\"}"},
    {"level_with_fraction", "{\"_level\":1.5}"},
    {"level_too_big", "{\"_level\":99999999999}"},
    {"huge_number", "{\"m_version\":1e400}"},
    {"list_element", "{\"_keysGotLevelList\":[1,\"a\"]}"},
    {"theme_as_array", "{\"_themeData\":[]}"},
    {"flag_as_number", "{\"_firstRun\":1}"},
    {"bad_utf8", "{\"_level\":\"\xFF\"}"},
    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\x01", 11)},
};

class ProfileUnreadable : public testing_support::PrefsFixture,
                          public ::testing::WithParamInterface<Unreadable> {};

TEST_P(ProfileUnreadable, LoadKeepsTheDefaultRecordAndBacksTheTextUp) {
    PrefsStore::SetString(kKey, GetParam().text);
    // Read back from the store, so that the backup is compared with the text as the store returns
    // it.
    const std::string stored = PrefsStore::GetString(kKey);
    Profile p;
    LogCapture log;
    p.Load();
    ExpectDefault(p.Data());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The ASSERT above ends the test when no error was logged, before back() could meet an empty
    // list.
    const std::string& line = log.Lines().back().text;
    EXPECT_NE(line.find(std::string("\"") + kKey + "\" cannot be read"), std::string::npos) << line;
    EXPECT_NE(line.find(kBackup), std::string::npos) << line;
    EXPECT_EQ(Disk()[kBackup], stored);

    p.Save();  // the next save point writes the default record; the copy stays
    EXPECT_EQ(PrefsStore::GetString(kKey), kDefaultText);
    Restart();
    EXPECT_EQ(PrefsStore::GetString(kBackup), stored);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileUnreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileTest, EachDifferentUnreadableTextGetsItsOwnBackup) {
    Profile p;
    PrefsStore::SetString(kKey, "first");
    p.Load();
    p.Load();  // the same text again: no second copy
    PrefsStore::SetString(kKey, "second");
    p.Load();
    // The first text takes the plain backup key, and the second, being different, takes the next
    // name. Had the repeated load made a copy, "second" would have landed under _3.
    EXPECT_EQ(PrefsStore::GetString(kBackup), "first");
    EXPECT_EQ(PrefsStore::GetString(std::string(kBackup) + "_2"), "second");
    EXPECT_FALSE(PrefsStore::HasKey(std::string(kBackup) + "_3"));
}

}  // namespace
