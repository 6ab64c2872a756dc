// The digest of the preferences names every entry: the open store and the file it flushed
// read the same, and a changed value or kind reads differently.
#include "game/autoplay/prefs_digest.h"

#include <gtest/gtest.h>

#include "engine/platform/prefs_store.h"
#include "tests/support/game_fixture.h"

namespace {

using kelvane::PrefsDigest;
using testing_support::TempFolder;

class PrefsDigestTest : public testing_support::GameTest {};

TEST_F(PrefsDigestTest, TheStoreAndItsFlushedFileReadTheSame) {
    engine::PrefsStore::SetInt("SoftCurrency", 1250);
    engine::PrefsStore::SetInt("Negative", -3);
    engine::PrefsStore::SetString("SelectedStoreItem", "skin_beach");
    engine::PrefsStore::SetString("Empty", "");
    ASSERT_TRUE(engine::PrefsStore::Flush());
    ASSERT_TRUE(engine::PrefsStore::WaitForWrites());
    const std::string store = PrefsDigest::OfStore();
    EXPECT_EQ(store.rfind("entries=4 digest=", 0), 0u) << store;
    EXPECT_EQ(PrefsDigest::OfFile(engine::PrefsStore::FilePath()), store);

    // The same value as a text is another entry; so is another number.
    engine::PrefsStore::SetString("SoftCurrency", "1250");
    EXPECT_NE(PrefsDigest::OfStore(), store);
    engine::PrefsStore::SetInt("SoftCurrency", 1251);
    EXPECT_NE(PrefsDigest::OfStore(), store);
    engine::PrefsStore::SetInt("SoftCurrency", 1250);
    EXPECT_EQ(PrefsDigest::OfStore(), store);
}

TEST_F(PrefsDigestTest, AFileThatIsNotAStoreHasNoDigest) {
    for (const char* text :
         {"", "{\"a\":", "[1,2]", "{\"a\":1.5}", "{\"a\":[1]}", "{\"a\":99999999999}"}) {
        TempFolder::WriteFile(data.File("other.json"), text);
        EXPECT_FALSE(PrefsDigest::OfFile(data.File("other.json"))) << text;
    }
    EXPECT_FALSE(PrefsDigest::OfFile(data.File("missing.json")));
}

}  // namespace
