/*
 * Checks the shared saved values and the entries of store items against the preference store. The
 * shared values are created together on first use, answer from their own copy after that, and
 * flush each change at once. An item's handle works differently: its lock state is read from the
 * store at each call, and its setters leave the writing to a later flush, brought by a shared
 * value's change or by an orderly shutdown.
 */
#include "game/foundation/saves.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/platform/prefs_store.h"
#include "game/store/i_item_settings.h"
#include "tests/support/prefs_fixture.h"

using engine::PrefsStore;
using kelvane::PrefsInt;
using kelvane::Saves;

namespace {

using SavesTest = testing_support::PrefsFixture;

class TestItem : public kelvane::IItemSettings {
public:
    TestItem(std::string id, bool locked, int videos)
        : _id(std::move(id)), _locked(locked), _videos(videos) {}
    const std::string& Id() const override { return _id; }
    const engine::Sprite* Sprite() const override { return nullptr; }
    int Price() const override { return 100; }
    bool IsLocked() const override { return _locked; }
    int VideoAdsCount() const override { return _videos; }
    bool CanBeSell() const override { return _videos <= 0; }
    // Public and not const, so a test can alter an item's settings after its entries were stored.
    std::string _id;
    bool _locked;
    int _videos;
};

// Holds the accessor and not the value, because calling it creates the values, and that must wait
// until the store has been filled.
struct IntValue {
    const char* key;
    std::function<PrefsInt&()> get;
};

TEST_F(SavesTest, ValuesReadTheirFixedKeysOnFirstUseAndStayTheSameObjects) {
    const IntValue ints[] = {
        {"PrivacyPolicy", Saves::PrivacyPolicy},
        {"SoundSetting", Saves::SoundSetting},
        {"VibrationSetting", Saves::VibrationSetting},
        {"SoftCurrency", Saves::SoftCurrency},
        {"HardCurrency", Saves::HardCurrency},
        {"Level", Saves::LevelComplete},
        {"ChestKeys", Saves::ChestKeys},
        {"SkinsFromGift", Saves::SkinsFromGift},
        {"AdvertisingDisabled", Saves::AdvertisingDisabled},
        {"AppLaunches", Saves::AppLaunches},
    };
    int n = 1;
    // The keys get 10, 20, 30 and so on, so an accessor tied to the wrong key is caught.
    // SoftCurrency is the fourth and gets 40.
    for (const auto& v : ints) PrefsStore::SetInt(v.key, 10 * n++);
    PrefsStore::SetString("SelectedStoreItem", "skin_blue");

    n = 1;
    for (const auto& v : ints) {
        EXPECT_EQ(v.get().Value(), 10 * n++) << v.key;
        EXPECT_EQ(&v.get(), &v.get()) << v.key;
    }
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "skin_blue");

    // From the first use on the cache is the truth.
    PrefsStore::SetInt("SoftCurrency", 1);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 40);
}

TEST_F(SavesTest, FirstUseCreatesAllValuesAndAChangeReachesTheDiskAtOnce) {
    // Only the chest keys are asked for, yet the selected item's entry appears below: one access
    // builds the whole set.
    Saves::ChestKeys();
    // The text value writes itself when created; the absent ints write nothing.
    EXPECT_EQ(Disk(), nlohmann::json({{"SelectedStoreItem", ""}}));
    Saves::SoftCurrency().Add(25);
    EXPECT_EQ(Disk()["SoftCurrency"], 25);

    Restart();
    EXPECT_EQ(Saves::SoftCurrency().Value(), 25);
    Saves::SoftCurrency().Add(5);
    PrefsStore::Reset();  // a crash right after the change loses nothing
    ASSERT_TRUE(PrefsStore::Open(dir.Path()));
    EXPECT_EQ(PrefsStore::GetInt("SoftCurrency"), 30);
}

TEST_F(SavesTest, ResetDropsTheCachedValuesSoTheStoreIsReadAgain) {
    Saves::AppLaunches().SetValue(3);
    // The cached value remains 3, so the 8 expected below can only come from a new read.
    PrefsStore::SetInt("AppLaunches", 8);
    Saves::Reset();
    EXPECT_EQ(Saves::AppLaunches().Value(), 8);
}

TEST_F(SavesTest, VideoItemStartsLockedAndItsEntriesAreWrittenOnlyOnce) {
    TestItem item("ball_red", /*locked=*/false, /*videos=*/2);
    auto prefs = Saves::StoreItem(item);
    // The item's own flag is false; its two videos are what lock it.
    EXPECT_TRUE(prefs.IsLocked());
    EXPECT_EQ(prefs.GetVideoCount(), 0);
    EXPECT_EQ(Disk(), nlohmann::json(
                          {{"ball_red", 1}, {"ball_redLocked", 1}, {"ball_redVideoAdsCount", 0}}));

    prefs.SetVideoCount(1);
    prefs.SetIsLocked(false);
    EXPECT_EQ(Disk()["ball_redLocked"], 1);  // these writes wait for the next flush

    // A new item with these settings would start locked with count 0. Getting unlocked and 1 shows
    // that entries already stored win over the settings.
    item._locked = true;
    item._videos = 0;
    auto again = Saves::StoreItem(item);
    EXPECT_FALSE(again.IsLocked());
    EXPECT_EQ(again.GetVideoCount(), 1);

    Restart();  // the store is written at shutdown
    auto after = Saves::StoreItem(item);
    EXPECT_FALSE(after.IsLocked());
    EXPECT_EQ(after.GetVideoCount(), 1);
}

TEST_F(SavesTest, ItemWritesReachTheDiskWithTheNextValueChange) {
    TestItem item("hat", true, 0);
    auto prefs = Saves::StoreItem(item);
    EXPECT_TRUE(prefs.IsLocked());
    prefs.SetVideoCount(3);
    // The file still has the 0 written when the item was first asked for. The 3 waits in the store
    // until the currency change flushes everything.
    EXPECT_EQ(Disk()["hatVideoAdsCount"], 0);
    Saves::SoftCurrency().Add(1);
    EXPECT_EQ(Disk()["hatVideoAdsCount"], 3);

    TestItem open("cap", false, 0);
    EXPECT_FALSE(Saves::StoreItem(open).IsLocked());
}

TEST_F(SavesTest, IsLockedOnlyForAStoredOne) {
    TestItem item("x", true, 0);
    auto prefs = Saves::StoreItem(item);
    // Exactly 1 means locked; 2, -1 and INT_MAX do not. The handle was made before the loop, so it
    // has to look at the store each time.
    for (int stored : {1, 0, 2, -1, INT_MAX}) {
        PrefsStore::SetInt("xLocked", stored);
        EXPECT_EQ(prefs.IsLocked(), stored == 1) << stored;
    }
    // A text "1" is not an int, and below the key is gone; both read as unlocked although the
    // item's own setting says locked.
    PrefsStore::SetString("xLocked", "1");
    EXPECT_FALSE(prefs.IsLocked());
    PrefsStore::DeleteKey("xLocked");
    EXPECT_FALSE(prefs.IsLocked());
    prefs.SetIsLocked(true);
    EXPECT_EQ(PrefsStore::GetInt("xLocked"), 1);
}

}  // namespace
