// The gift: its prize (a skin not owned yet, or coins), the chance of a skin after the
// first, the video that opens it, and its scripts cancelling each other.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/asset_store.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "game/foundation/saves.h"
#include "game/store/skin_item_settings.h"
#include "game/win/win_screen_open_gift_button.h"
#include "tests/game/win/win_panel_fixture.h"

namespace {

using kelvane::Saves;
using kelvane::SkinItemSettings;
using win_testing::WinPanelTest;

// Checks how a gift settles on its prize and how it gets opened. Switching the prize object on
// makes it choose: a skin still locked, which is then unlocked, selected and counted, or else
// coins left pending on the next-level button. The saved count of skins from gifts decides whether
// a skin is certain, so the tests set that count and the locks before the prize is switched on.
// The opening scripts run on game time, so the tests advance the clock between a click and the
// prize.
const SkinItemSettings& Skin(const std::string& name) {
    return *engine::AssetStore::Get<SkinItemSettings>("assets/skins/" + name);
}
// Ownership is stored as the absence of a lock, hence the negation.
void SetOwned(const std::string& name, bool owned) {
    Saves::StoreItem(Skin(name)).SetIsLocked(!owned);
}

class GiftRewardTest : public WinPanelTest {
protected:
    /// The win panel with the gift's skin chance replaced.
    void MakePanelWithChance(int chance) {
        // Has to run before ShowPanel, which builds the standard panel only while no panel is set
        // and otherwise shows the one made here.
        panel = Build(nlohmann::json{{"template", "templates/win_panel"},
                                     {"overrides",
                                      {{{"ref", "Gift/Prize"},
                                        {"component", "WinScreenGiftRewardRandomize"},
                                        {"fields", {{"_skinChance", chance}}}}}}});
    }
    /// Opens the gift's prize as the opening scripts do.
    void OpenPrize() { Child("Gift/Prize").SetActive(true); }
    void ClosePrize() { Child("Gift/Prize").SetActive(false); }
};

TEST_F(GiftRewardTest, FirstGiftAlwaysGivesASkinAndPutsItOnTheBall) {
    engine::Random::InitState(5);
    ShowPanel();
    for (int trial = 0; trial < 20; ++trial) {
        // The previous trial raised the count and unlocked a skin, so both are put back; otherwise
        // only the first trial would test a first gift.
        Saves::SkinsFromGift().SetValue(0);
        for (const char* s : {"red", "green", "blue"}) SetOwned(s, false);
        // A leftover amount is planted and Next is hidden, so the zero and the visible button
        // checked below must both be the work of the skin prize.
        NextButton().SetPendingReward(70);
        Child("Next").SetActive(false);
        OpenPrize();
        const std::string id = Prize().GrantedSkinId();
        ASSERT_FALSE(id.empty()) << trial;
        EXPECT_EQ(Saves::SkinsFromGift().Value(), 1);
        EXPECT_EQ(Saves::SelectedStoreItem().Value(), id);
        const std::string name = id.substr(5);  // "skin_red" -> "red"
        EXPECT_FALSE(Saves::StoreItem(Skin(name)).IsLocked());
        EXPECT_TRUE(Shown("Gift/Prize/Skin"));
        EXPECT_FALSE(Shown("Gift/Prize/Coins"));
        EXPECT_EQ(Get<engine::Image>("Gift/Prize/Skin/Preview").Sprite(),
                  "sprites/" + name + ".png");
        EXPECT_EQ(NextButton().PendingReward(), 0);
        EXPECT_TRUE(Shown("Next"));
        // Switching the prize off clears its view and lets the next switching on draw again.
        ClosePrize();
        EXPECT_FALSE(Child("Gift/Prize/Skin").ActiveSelf());
    }
}

// One row of the chance table. The tolerance is a little over three standard deviations for 4000
// draws: at a chance of 30 the share is 0.31 with a deviation near 0.007, so 0.025 is allowed. At
// 99 it is zero, because every single draw must give a skin.
struct ChanceCase {
    int chance;
    double expected;
    double tolerance;
};

class SkinChance : public GiftRewardTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(SkinChance, LaterGiftsGiveASkinWhenTheDrawIsAtMostTheChance) {
    const ChanceCase& c = GetParam();
    MakePanelWithChance(c.chance);
    ShowPanel();
    // One skin already received ends the first gift's guarantee, so the chance alone decides.
    Saves::SkinsFromGift().SetValue(1);
    engine::Random::InitState(31337);
    const int draws = 4000;
    int skins = 0;
    // DrawSkin only picks and does not unlock, so thousands of draws do not use up the three
    // skins.
    for (int i = 0; i < draws; ++i) skins += Prize().DrawSkin() ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(skins) / draws, c.expected, c.tolerance) << c.chance;
}

// A chance of t gives a skin with probability (t + 1) / 100.
INSTANTIATE_TEST_SUITE_P(Chances, SkinChance,
                         ::testing::Values(ChanceCase{0, 0.01, 0.005}, ChanceCase{30, 0.31, 0.025},
                                           ChanceCase{99, 1.0, 0.0}));

TEST_F(GiftRewardTest, SkinIsDrawnUniformlyAmongThoseNotOwned) {
    // At 99 each draw yields a skin as long as one is unowned, so the result can be dereferenced
    // in the loop without a null check.
    MakePanelWithChance(99);
    ShowPanel();
    SetOwned("green", true);
    engine::Random::InitState(8);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 600; ++i) ++drawn[Prize().DrawSkin()->Id()];
    EXPECT_EQ(drawn.count("skin_green"), 0u);
    // Two skins remain, so about 300 of the 600 draws should fall on each; 0.07 allows 42 draws
    // either way.
    EXPECT_NEAR(drawn["skin_red"] / 600.0, 0.5, 0.07);
    EXPECT_NEAR(drawn["skin_blue"] / 600.0, 0.5, 0.07);
}

TEST_F(GiftRewardTest, WithEverySkinOwnedThePrizeIsCoins) {
    // Zero covers the first gift, where a skin would otherwise be certain, and one covers a later
    // gift. Owning everything must lead to coins in both.
    for (int fromGifts : {0, 1}) {
        for (const char* s : {"red", "green", "blue"}) SetOwned(s, true);
        Saves::SkinsFromGift().SetValue(fromGifts);
        Saves::SelectedStoreItem().SetValue("skin_red");
        ShowPanel();
        OpenPrize();
        EXPECT_TRUE(Prize().GrantedSkinId().empty());
        EXPECT_TRUE(Shown("Gift/Prize/Coins"));
        EXPECT_FALSE(Shown("Gift/Prize/Skin"));
        const int stars = Get<kelvane::WinScreenX2Button>("Gift/Prize/Coins").Stars();
        EXPECT_GE(stars, 10);
        EXPECT_EQ(NextButton().PendingReward(), stars);
        EXPECT_EQ(Saves::SkinsFromGift().Value(), fromGifts);
        EXPECT_EQ(Saves::SelectedStoreItem().Value(), "skin_red");
        HidePanel();
        EXPECT_FALSE(Child("Gift/Prize").ActiveSelf());  // the next gift draws anew
    }
}

TEST_F(GiftRewardTest, AfterABonusLevelThePrizeIsAlwaysCoins) {
    Profile().SetLevel(30);              // the level just won was a bonus level
    Saves::SkinsFromGift().SetValue(0);  // even the first gift
    ShowPanel();
    Frames(1);
    EXPECT_TRUE(Shown("Gift/Fast"));
    EXPECT_TRUE(Shown("Gift/Prize/Coins"));
    EXPECT_TRUE(Prize().GrantedSkinId().empty());
    EXPECT_EQ(Saves::SkinsFromGift().Value(), 0);
    for (const char* s : {"red", "green", "blue"})
        EXPECT_TRUE(Saves::StoreItem(Skin(s)).IsLocked());
}

TEST_F(GiftRewardTest, WatchedVideoOpensTheGift) {
    StartService();
    WaitForVideo();
    ShowPanel();
    Frames(2);
    auto& open = Get<kelvane::WinScreenOpenGiftButton>("Gift/OpenButton");

    open.Click();
    SkipVideo();
    EXPECT_FALSE(Shown("Gift/Opened"));
    EXPECT_FALSE(Shown("Gift/Prize"));

    WaitForVideo();
    open.Click();
    WatchVideo();
    EXPECT_TRUE(Shown("Gift/Opened"));
    // The opened marker is on as soon as the video is rewarded, but the prize is a later step of
    // the same script, about a second on.
    Seconds(1.1);
    EXPECT_TRUE(Shown("Gift/Prize"));
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(GiftRewardTest, StartingAScriptStopsTheOneRunning) {
    ShowPanel();
    auto& gift = Get<kelvane::WinScreenGiftComponent>("Gift");
    gift.OpenGift();
    // At 0.3 seconds the box is marked open while the prize step is still ahead, so there is
    // something left to cancel.
    Seconds(0.3);
    EXPECT_TRUE(Shown("Gift/Opened"));
    gift.ShowGift();  // the opening's prize step never comes
    Seconds(2.0);
    EXPECT_FALSE(Shown("Gift/Prize"));
    // By now the show script has run to its end as well, so a routine still counted here would be
    // a leftover of the cancelled opening.
    EXPECT_EQ(gift.RunningRoutines(), 0);
}

}  // namespace
