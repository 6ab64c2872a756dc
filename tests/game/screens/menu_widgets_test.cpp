// The small always-on widgets: vibration toggle, key icons, coin balance, level counter,
// stage bar, and the privacy page button.
#include <gtest/gtest.h>

#include "engine/platform/browser.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "game/screens/keys_ui_updater.h"
#include "game/screens/open_privacy_policy_button.h"
#include "tests/game/screens/game_screens_fixture.h"

using engine::SceneObject;
using kelvane::Saves;

namespace {

// Each test stores a value, builds a widget from JSON, then changes the value and reads the widget
// again. Most checks run no frame in between, so they also require the widgets to react at once.
class MenuWidgetsTest : public game_screens_testing::ScreensTest {
protected:
    SceneObject& Child(SceneObject* root, const char* name) {
        // The path is relative to root, with slashes for deeper levels, and must exist, as the
        // result of Find is used directly.
        return root->GetTransform().Find(name)->Owner();
    }
    // Gives the live profile, so a setter called through it is what the widgets on screen react
    // to.
    kelvane::ProfileData& Profile() { return kelvane::MainManager::Instance()->GetProfile().Data(); }
};

TEST_F(MenuWidgetsTest, VibrationToggleBuzzesOnlyWhenSwitchedOnAndShowsItsIcon) {
    // The fixture already records haptics; the call is made again here for the recorder it
    // returns, which the test reads.
    auto& haptics = engine::Haptics::UseRecording();
    Saves::VibrationSetting().SetValue(1);
    // The reference "." means the object itself, so one object serves as button, icon and toggle.
    SceneObject* obj = Build({{"name", "Vibro"},
                              {"components",
                               {{{"type", "Image"}},
                                {{"type", "Button"}},
                                {{"type", "VibrationSettingsButton"},
                                 {"fields",
                                  {{"_button", "."}, {"_iconImage", "."},
                                   {"_iconOn", "sprites/vibro_on"}, {"_iconOff", "sprites/vibro_off"}}}}}}});
    ASSERT_NE(obj, nullptr);
    auto* icon = obj->GetComponent<engine::Image>();
    auto* button = obj->GetComponent<engine::Button>();
    // The icon must match the stored setting as soon as the object is in the scene, before any
    // press.
    EXPECT_EQ(icon->Sprite(), "sprites/vibro_on");

    button->Press();
    EXPECT_EQ(Saves::VibrationSetting().Value(), 0);
    EXPECT_EQ(icon->Sprite(), "sprites/vibro_off");
    // Still empty after the build and the switch from 1 to 0, so neither showing the widget nor
    // turning vibration off buzzes.
    EXPECT_TRUE(haptics.Played().empty());

    button->Press();
    EXPECT_EQ(Saves::VibrationSetting().Value(), 1);
    EXPECT_EQ(icon->Sprite(), "sprites/vibro_on");
    // Exactly one buzz over both presses: the one that went from 0 back to 1.
    ASSERT_EQ(haptics.Played().size(), 1u);
    EXPECT_EQ(haptics.Played()[0].pattern, engine::EHapticPattern::MediumImpact);

    // A change made while hidden shows when it is back.
    obj->SetActive(false);
    // The icon last showed vibro_on, so the vibro_off expected below can only come from a refresh
    // when the object is shown again.
    Saves::VibrationSetting().SetValue(0);
    obj->SetActive(true);
    EXPECT_EQ(icon->Sprite(), "sprites/vibro_off");
}

TEST_F(MenuWidgetsTest, KeyIconsShowTheKeysHeld) {
    Saves::ChestKeys().SetValue(2);
    // The icons are children named in _activeKeys, and their order in that list decides which
    // light up first.
    SceneObject* obj = Build({{"name", "Keys"},
                              {"components",
                               {{{"type", "KeysUIUpdater"}, {"fields", {{"_activeKeys", {"K0", "K1", "K2"}}}}}}},
                              {"children", {{{"name", "K0"}}, {{"name", "K1"}}, {{"name", "K2"}}}}});
    ASSERT_NE(obj, nullptr);
    // Reads the three icons afresh on each call, so the same helper serves after every change of
    // the key count.
    auto shown = [&] {
        return std::vector<bool>{Child(obj, "K0").ActiveSelf(), Child(obj, "K1").ActiveSelf(),
                                 Child(obj, "K2").ActiveSelf()};
    };
    // Icon i is shown while i is below the count: with 2 keys, 0 and 1 are on and 2 is off.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    Saves::ChestKeys().SetValue(0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    // More keys than icons: all three light up and the surplus is not shown.
    Saves::ChestKeys().SetValue(5);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(MenuWidgetsTest, CoinCounterFollowsTheBalanceWhileEnabled) {
    Saves::SoftCurrency().SetValue(1234);
    // The label is the _text and the rect transform the _icon, both found on the object itself
    // through ".".
    SceneObject* obj = Build({{"name", "Coins"},
                              {"components",
                               {{{"type", "Label"}},
                                {{"type", "RectTransform"}},
                                {{"type", "SoftCurrencyCounter"}, {"fields", {{"_text", "."}, {"_icon", "."}}}}}}});
    ASSERT_NE(obj, nullptr);
    auto* label = obj->GetComponent<engine::Label>();
    EXPECT_EQ(label->Text(), "1234");
    Saves::SoftCurrency().Add(500);
    // 1234 + 500 = 1734, shown without a frame having run.
    EXPECT_EQ(label->Text(), "1734");
}

TEST_F(MenuWidgetsTest, LevelCounterAndStageBarShowTheProfile) {
    // Level and stage count from 0, so this is the level shown as 7, in its second stage. Both are
    // set before the build to test the first display.
    Profile().SetLevel(6);
    Profile().SetStage(1);
    // References are paths from the root "Hud", not from the object that holds the component,
    // hence "Counter/Bonus" inside Counter itself. S2 starts inactive and the BonusText label
    // disabled, so the checks that find them on prove that the widgets switched them.
    SceneObject* hud = Build(
        {{"name", "Hud"},
         {"children",
          {{{"name", "Counter"},
            {"components",
             {{{"type", "LevelCounterUI"},
               {"fields", {{"_bonus", "Counter/Bonus"}, {"_simple", "Counter/Simple"},
                           {"_levelNumber", "Counter/Simple"}}}}}},
            {"children",
             {{{"name", "Bonus"}, {"active", false}},
              {{"name", "Simple"}, {"components", {{{"type", "Label"}}}}}}}},
           {{"name", "Stages"},
            {"components",
             {{{"type", "StagesPanel"},
               {"fields",
                {{"_text", "Stages/BonusText"}, {"_progressBar", "Stages/Bar"},
                 {"_stageItems", {"Stages/Bar/S0", "Stages/Bar/S1", "Stages/Bar/S2"}},
                 {"_currentLevelNumber", "Stages/Bar/From"}, {"_nextLevelNumber", "Stages/Bar/To"}}}}}},
            {"children",
             {{{"name", "BonusText"}, {"components", {{{"type", "Label"}, {"enabled", false}}}}},
              {{"name", "Bar"},
               {"children",
                {{{"name", "From"}, {"components", {{{"type", "Label"}}}}},
                 {{"name", "To"}, {"components", {{{"type", "Label"}}}}},
                 {{"name", "S0"}, {"components", {{{"type", "Image"}}, {{"type", "StageItem"}, {"fields", {{"_fill", "Stages/Bar/S0"}, {"_completeColor", "#00ff00"}, {"_currentColor", "#ffff00"}, {"_openColor", "#ffffff"}}}}}}},
                 {{"name", "S1"}, {"components", {{{"type", "Image"}}, {{"type", "StageItem"}, {"fields", {{"_fill", "Stages/Bar/S1"}, {"_completeColor", "#00ff00"}, {"_currentColor", "#ffff00"}, {"_openColor", "#ffffff"}}}}}}},
                 {{"name", "S2"}, {"active", false}, {"components", {{{"type", "Image"}}, {{"type", "StageItem"}, {"fields", {{"_fill", "Stages/Bar/S2"}, {"_completeColor", "#00ff00"}, {"_currentColor", "#ffff00"}, {"_openColor", "#ffffff"}}}}}}}}}}}}}}}});
    ASSERT_NE(hud, nullptr);
    auto obj = [&](const char* path) -> SceneObject& { return Child(hud, path); };
    // Reads the colour of the cell's image, which StageItem paints through _fill.
    auto fill = [&](const char* path) { return obj(path).GetComponent<engine::Image>()->GetColor(); };
    EXPECT_EQ(obj("Counter/Simple").GetComponent<engine::Label>()->Text(), "7");
    EXPECT_FALSE(obj("Counter/Bonus").ActiveSelf());
    EXPECT_EQ(obj("Stages/Bar/From").GetComponent<engine::Label>()->Text(), "7");
    // The bar runs from the current level to the next: 6 is shown as 7 and 8.
    EXPECT_EQ(obj("Stages/Bar/To").GetComponent<engine::Label>()->Text(), "8");
    // With stage 1 current, cell 0 is complete (green), cell 1 is current (yellow) and cell 2 is
    // still open (white).
    EXPECT_EQ(fill("Stages/Bar/S0"), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(fill("Stages/Bar/S1"), (engine::Color{1, 1, 0, 1}));
    EXPECT_TRUE(obj("Stages/Bar/S2").ActiveSelf()) << "an open cell is shown";
    EXPECT_EQ(fill("Stages/Bar/S2"), (engine::Color{1, 1, 1, 1}));

    // Changes the level with the widgets already on screen; counter and bar must both follow, to 8
    // and 9.
    Profile().SetLevel(7);
    EXPECT_EQ(obj("Counter/Simple").GetComponent<engine::Label>()->Text(), "8");
    EXPECT_EQ(obj("Stages/Bar/To").GetComponent<engine::Label>()->Text(), "9");

    // A bonus board: the badge and the text stand in for the number and the bar.
    Profile().SetLevelManagerSelection(2);
    // Set after the selection, so that the refresh it causes already finds the selection in place.
    Profile().SetLevel(14);
    EXPECT_TRUE(obj("Counter/Bonus").ActiveSelf());
    EXPECT_FALSE(obj("Counter/Simple").ActiveSelf());
    EXPECT_FALSE(obj("Stages/Bar").ActiveSelf());
    // The bonus text is switched through its label's enabled flag, while the bar and the counter's
    // children are switched as whole objects.
    EXPECT_TRUE(obj("Stages/BonusText").GetComponent<engine::Label>()->Enabled());
}

TEST_F(MenuWidgetsTest, PrivacyButtonOpensOnlyAWebAddress) {
    // Records addresses instead of opening them on the machine that runs the tests.
    engine::Browser::UseRecording();
    // Both platform addresses are given and differ, so the check below also shows that the Android
    // one is used.
    SceneObject* good = Build({{"name", "Policy"},
                               {"components",
                                {{{"type", "OpenPrivacyPolicyButton"},
                                  {"fields", {{"_urlAndroid", "https://kelvane.example/privacy"},
                                              {"_urlIos", "https://kelvane.example/privacy-ios"}}}}}}});
    // A file address, which must be refused even though the field is filled.
    SceneObject* bad = Build({{"name", "Bad"},
                              {"components",
                               {{{"type", "OpenPrivacyPolicyButton"},
                                 {"fields", {{"_urlAndroid", "file:///etc/passwd"}}}}}}});
    good->GetComponent<kelvane::OpenPrivacyPolicyButton>()->OnClick();
    bad->GetComponent<kelvane::OpenPrivacyPolicyButton>()->OnClick();
    // One comparison covers both clicks: the good button added its address and the bad one added
    // nothing.
    EXPECT_EQ(engine::Browser::Opened(), (std::vector<std::string>{"https://kelvane.example/privacy"}));
    // The recording mode is static, so it is put back for the tests that follow.
    engine::Browser::UseSystem();
}

}  // namespace
