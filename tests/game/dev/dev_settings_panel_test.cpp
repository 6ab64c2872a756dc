// The developer settings panel: coins and keys that stop at 0, level jumps into the right
// pool, the jump boards, skins, the switches, and clearing everything for a first launch.
#include "tests/game/dev/dev_fixture.h"
#if KELVANE_DEV_MODE

#include <climits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "game/dev/dev_amount_button.h"
#include "game/foundation/dev_logger.h"
#include "game/foundation/saves.h"
#include "game/levels/level.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"

namespace devtest {
namespace {

using engine::SceneObject;
using kelvane::DevAmountButton;
using kelvane::DevSettingsPanel;
using kelvane::EDevAmount;
using kelvane::Saves;

// Starts each test in the loaded game with a settings panel open. The panel pointer does not own
// the panel, so tests that close it take a Ref first and watch that go empty.
class DevSettings : public DevTest {
protected:
    void SetUp() override {
        DevTest::SetUp();
        LoadGame();
        panel = OpenSettings();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the panel
        // without checking it.
        ASSERT_NE(panel, nullptr);
    }
    // Looks below this panel only, so a second open panel with the same paths is not picked up by
    // mistake.
    SceneObject& Control(const std::string& path) { return Below(panel->Owner(), path); }

    DevSettingsPanel* panel = nullptr;
};

// ---- coins and keys ------------------------------------------------------------------

struct AmountCase {
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    EDevAmount amount;
    int start;
    int change;
    // The value after the change, once it has been held between 0 and the largest int.
    int expected;
};

class DevSettingsAmounts : public DevSettings, public testing::WithParamInterface<AmountCase> {};

TEST_P(DevSettingsAmounts, AddTheChangeAndStopAtZero) {
    const AmountCase& c = GetParam();
    kelvane::PrefsInt& value = c.amount == EDevAmount::Coins ? Saves::SoftCurrency() : Saves::ChestKeys();
    // Sets the saved value directly, so the click starts from a known amount whatever the default
    // is.
    value.SetValue(c.start);
    if (c.amount == EDevAmount::Coins)
        panel->StarsButtonClick(c.change);
    else
        panel->KeysButtonClick(c.change);
    EXPECT_EQ(value.Value(), c.expected);
    // Written through at once, as every change of a saved value is.
    EXPECT_EQ(engine::PrefsStore::GetInt(c.amount == EDevAmount::Coins ? "SoftCurrency" : "ChestKeys"),
              c.expected);
}

// 30 - 100 would be -70 and stops at 0, while 100 - 100 reaches 0 without being cut. INT_MAX - 5 +
// 1000 does not fit an int, so the sum has to be limited before it can overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevSettingsAmounts,
    testing::Values(AmountCase{"CoinsBelowZeroStopAtZero", EDevAmount::Coins, 30, -100, 0},
                    AmountCase{"CoinsAdd", EDevAmount::Coins, 30, 50, 80},
                    AmountCase{"CoinsDownToExactlyZero", EDevAmount::Coins, 100, -100, 0},
                    AmountCase{"CoinsStopAtTheLargestInt", EDevAmount::Coins, INT_MAX - 5, 1000, INT_MAX},
                    AmountCase{"KeysBelowZeroStopAtZero", EDevAmount::Keys, 0, -1, 0},
                    AmountCase{"KeysAdd", EDevAmount::Keys, 1, 3, 4}),
    [](const testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.name); });

// Presses the amount buttons one after another and compares the values before and after each
// press, so the amounts come from the buttons themselves and may be changed in the content. The
// high starting values leave room for negative changes, which would otherwise stop at 0 and give a
// smaller difference.
TEST_F(DevSettings, EachAmountButtonChangesItsValueByItsAmount) {
    Saves::SoftCurrency().SetValue(5000);
    Saves::ChestKeys().SetValue(10);
    const int startLevel = 20;
    Profile().SetLevel(startLevel);
    int buttons = 0;
    for (DevAmountButton* b : panel->Owner().GetComponentsInChildren<DevAmountButton>()) {
        SCOPED_TRACE(b->Owner().Name());
        ++buttons;
        const int coins = Saves::SoftCurrency().Value();
        const int keys = Saves::ChestKeys().Value();
        const int level = Profile().Level();
        Press(b->Owner());
        // A button of another kind expects a difference of 0 here, so one that changes two values
        // at once fails.
        EXPECT_EQ(Saves::SoftCurrency().Value() - coins, b->Amount() == EDevAmount::Coins ? b->Change() : 0);
        EXPECT_EQ(Saves::ChestKeys().Value() - keys, b->Amount() == EDevAmount::Keys ? b->Change() : 0);
        EXPECT_EQ(Profile().Level() - level, b->Amount() == EDevAmount::Levels ? b->Change() : 0);
    }
    // The loop passes with no buttons at all, so their number needs a lower limit.
    EXPECT_GE(buttons, 6);
}

// ---- levels ----------------------------------------------------------------------------

TEST_F(DevSettings, ALevelChangeThatReachesTheStartTemplatesLoadsAMainBoard) {
    // The steps below count on this: levels 0 and 1 play start boards, and level 2 is the first
    // beyond them.
    ASSERT_EQ(Manager().StartLevelsCount(), 2);
    std::vector<int> raised;
    Profile().OnLevelChanged.Subscribe([&](int level) { raised.push_back(level); });

    panel->LevelsButtonClick(1);  // level 1: still a start board
    EXPECT_EQ(Manager().CurSelectionType(), Pool::Start_ST);
    EXPECT_EQ(BoardName(), "Start1");

    panel->LevelsButtonClick(1);  // level 2 == the number of start templates
    EXPECT_EQ(Profile().Level(), 2);
    EXPECT_EQ(Manager().CurSelectionType(), Pool::Main_ST);
    EXPECT_EQ(Manager().CurLevel(), 2);
    const auto& main = Manager().MainStageListCurrent();
    // Any board of the current main list will do, because the test does not fix which one is
    // picked.
    EXPECT_NE(std::find(main.begin(), main.end(), Manager().CurrentTemplate()), main.end());
    // Compared before the step back, so it shows exactly one event per click, each carrying the
    // new level.
    EXPECT_EQ(raised, (std::vector<int>{1, 2}));
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Main_ST));

    panel->LevelsButtonClick(-1);  // back into the start pool
    EXPECT_EQ(Manager().CurSelectionType(), Pool::Start_ST);
    EXPECT_EQ(BoardName(), "Start1");
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Start_ST));
}

TEST_F(DevSettings, ALevelChangeBelowZeroDoesNothing) {
    Frames(1);
    // Kept to compare by address: a reloaded board would be another object even if it came from
    // the same template.
    const kelvane::Level* board = Manager().CurrentLevel();
    ASSERT_NE(board, nullptr);
    int raised = 0;
    Profile().OnLevelChanged.Subscribe([&](int) { ++raised; });
    panel->LevelsButtonClick(-1);
    // Gives a reload that waits for the next frame the chance to show itself.
    Frames(1);
    EXPECT_EQ(Profile().Level(), 0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Manager().CurrentLevel(), board);
}

// Jumps from level 0 to 5, past the two start boards, then starts again. The pool has to come back
// from saved data, as nothing selects it after the relaunch.
TEST_F(DevSettings, AJumpedLevelPlaysFromItsPoolAfterARelaunch) {
    panel->LevelsButtonClick(5);
    ASSERT_EQ(Manager().CurSelectionType(), Pool::Main_ST);
    RelaunchGame();
    // Made after the relaunch, so only errors of the second start are counted.
    engine::LogCapture log;
    LoadGame();
    EXPECT_EQ(Profile().Level(), 5);
    EXPECT_EQ(Manager().CurSelectionType(), Pool::Main_ST);
    EXPECT_NE(Manager().CurrentLevel(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A bonus board is loaded beside the normal progress: the level and the saved pool must stay as
// set here, so that a later start returns to the main pool.
TEST_F(DevSettings, TheBonusButtonLoadsABonusBoardAndLeavesTheProfile) {
    Profile().SetLevel(3);
    Profile().SetLevelManagerSelection(static_cast<int>(Pool::Main_ST));
    Press(Control("Window/Boards/Bonus"));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(BoardName().rfind("Bonus", 0), 0u) << BoardName();
    EXPECT_EQ(Profile().Level(), 3);
    EXPECT_EQ(Profile().LevelManagerSelection(), static_cast<int>(Pool::Main_ST));
}

// ---- skins, switches, panels ---------------------------------------------------------------

TEST_F(DevSettings, UnlockAllSkinsSavesEverySkinUnlockedOnDisk) {
    const auto* skins = engine::AssetRef<kelvane::SkinsList>{"assets/store/skins_list"}.Get();
    ASSERT_NE(skins, nullptr);
    int lockedBefore = 0;
    for (const auto& ref : skins->Skins()) lockedBefore += Saves::StoreItem(*ref.Get()).IsLocked() ? 1 : 0;
    // At least one skin must be locked beforehand, or the button would have nothing to prove.
    ASSERT_GT(lockedBefore, 0);

    Press(Control("Window/Skins/Unlock"));
    // The file is read directly below, so pending writes have to reach the disk first.
    ASSERT_TRUE(engine::PrefsStore::WaitForWrites());
    const nlohmann::json disk = nlohmann::json::parse(testing_support::TempFolder::ReadFile(data.File("prefs.json")));
    for (const auto& ref : skins->Skins()) {
        SCOPED_TRACE(ref.path);
        EXPECT_FALSE(Saves::StoreItem(*ref.Get()).IsLocked());
        // The key is the skin's id followed by "Locked", and 0 means unlocked. The default of -1
        // makes a missing key fail instead of passing as unlocked.
        EXPECT_EQ(disk.value(ref.Get()->Id() + "Locked", -1), 0);
    }
}

TEST_F(DevSettings, TheAdsSwitchFlipsTheSavedFlagAndSaysSo) {
    SceneObject& ads = Control("Window/Toggles/Ads");
    // The text is compared exactly: opening the panel writes it as one word, a press writes it
    // with a space.
    EXPECT_EQ(TextOf(ads), "AdsEnabled");
    Press(ads);
    // The saved flag says disabled, so 1 means no adverts and 0 means adverts.
    EXPECT_EQ(Saves::AdvertisingDisabled().Value(), 1);
    EXPECT_EQ(TextOf(ads), "Ads Disabled");
    Press(ads);
    EXPECT_EQ(Saves::AdvertisingDisabled().Value(), 0);
    EXPECT_EQ(TextOf(ads), "Ads Enabled");

    // A panel opened while adverts are off says so from the start.
    Saves::AdvertisingDisabled().SetValue(1);
    // The first panel is still open, so the text must be looked up below the second one.
    DevSettingsPanel* second = OpenSettings();
    EXPECT_EQ(TextOf(Below(second->Owner(), "Window/Toggles/Ads")), "AdsDisabled");
}

TEST_F(DevSettings, TheLogSwitchShowsAndHidesTheOnScreenLog) {
    SceneObject& log = At("DevCanvas/LogHolder/DevLog");
    SceneObject& toggle = Control("Window/Toggles/Log");
    EXPECT_EQ(TextOf(toggle), "Log Disabled");
    Press(toggle);
    EXPECT_TRUE(log.ActiveSelf());
    EXPECT_EQ(TextOf(toggle), "Log Enabled");
    // Any logged action would do; this one adds a line while the label is visible, which must then
    // match the whole shared log.
    panel->StarsButtonClick(7);
    EXPECT_EQ(TextOf(log), kelvane::DevLogger::CurrentLog());
    EXPECT_NE(TextOf(log).find("Coins: 7"), std::string::npos);
    Press(toggle);
    EXPECT_FALSE(log.ActiveSelf());
    EXPECT_EQ(TextOf(toggle), "Log Disabled");
}

TEST_F(DevSettings, WithoutALogTheLogSwitchDoesNothing) {
    // Takes the log object away from the panel. The press must then leave the text alone too, or
    // it would announce a log that never appeared.
    panel->Setup(nullptr);
    SceneObject& toggle = Control("Window/Toggles/Log");
    const std::string before = TextOf(toggle);
    Press(toggle);
    EXPECT_EQ(TextOf(toggle), before);
    EXPECT_FALSE(At("DevCanvas/LogHolder/DevLog").ActiveSelf());
}

TEST_F(DevSettings, TheChestRoomButtonOpensTheChestAndClosesThePanel) {
    const engine::Ref<SceneObject> held(&panel->Owner());
    Press(Control("Window/Boards/Chest"));
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::Chest));
    // The closed panel is gone only after a frame, so the Ref is checked after it, and the panel
    // pointer must not be used from here on.
    Frames(1);
    EXPECT_FALSE(held);
}

TEST_F(DevSettings, BackClosesThePanelAndEachDevButtonClickOpensANewOne) {
    const engine::Ref<SceneObject> held(&panel->Owner());
    // The panel sits beside the button that made it.
    EXPECT_EQ(panel->GetTransform().Parent(), At("DevCanvas/DevButton").GetTransform().Parent());
    Press(Control("Window/Close/Back"));
    Frames(1);
    EXPECT_FALSE(held);
    EXPECT_NE(OpenSettings(), nullptr);
}

// ---- clearing everything -------------------------------------------------------------------

TEST_F(DevSettings, ClearAllLeavesOnlyTheDefaultProfileAndTheNextStartIsAFirstLaunch) {
    Saves::SoftCurrency().SetValue(130);
    Saves::ChestKeys().SetValue(2);
    Saves::PrivacyPolicy().SetValue(1);
    panel->UnlockAllSkins();
    panel->LevelsButtonClick(4);
    kelvane::MainManager::Instance()->GetProfile().Save();
    // Makes sure the store holds more than the profile, so that the clearing has something to
    // remove.
    ASSERT_GT(engine::PrefsStore::Keys().size(), 5u);

    Press(Control("Window/ClearAll/Clear"));
    EXPECT_TRUE(engine::AppLifecycle::QuitRequested());
    // The rest of the frame, then the app's shutdown: quit notices, every object gone, the
    // store closed.
    Frames(1);
    // The order matters: whatever saves on quit or on destruction must do so while the store is
    // still open. Such a late write would put old values back, and the comparison below would
    // catch it.
    engine::World::SendApplicationQuit();
    engine::World::DestroyAll();
    engine::PrefsStore::Close();

    kelvane::ProfileData fresh;
    const nlohmann::json disk = nlohmann::json::parse(testing_support::TempFolder::ReadFile(data.File("prefs.json")));
    // Compares the whole file, so a single key left over fails as surely as a wrong profile.
    EXPECT_EQ(disk, nlohmann::json({{"Kelvane_ProfileData", engine::JsonRecord::ToJson(fresh)}}));

    // Withdraws the quit request of the first run before the second one starts.
    engine::AppLifecycle::Reset();
    RelaunchGame();
    LoadGame();
    EXPECT_FALSE(Profile().FirstRun());  // the main manager took this start as the first one
    EXPECT_EQ(Profile().Level(), 0);
    EXPECT_EQ(BoardName(), "Start0");
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
    EXPECT_EQ(Saves::ChestKeys().Value(), 0);
    EXPECT_EQ(Saves::PrivacyPolicy().Value(), 0);
}

}  // namespace
}  // namespace devtest

#endif  // KELVANE_DEV_MODE
