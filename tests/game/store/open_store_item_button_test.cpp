// The store's coin button: its state follows the coins at once, and its random unlock
// highlights every affordable locked coin tile of the page once and unlocks the last.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/store/store_events.h"
#include "tests/game/store/store_fixture.h"

using kelvane::Saves;
using store_test::StoreTest;

namespace {

// Reads the button's parts by their path in the store and samples the tiles' highlights frame by
// frame. The watching helpers work on the tiles that exist when WatchHighlights is called, so the
// store must be open by then.
class OpenStoreItemButtonTest : public StoreTest {
protected:
    std::string Price() {
        return Object("CoinButton/Price")->GetComponent<engine::Label>()->Text();
    }
    bool Interactable() {
        return Object("CoinButton")->GetComponent<engine::Button>()->Interactable();
    }
    engine::Color CaptionColour() {
        return Object("CoinButton/Caption")->GetComponent<engine::Label>()->GetColor();
    }
    engine::Color StarColour() {
        return Object("CoinButton/Star")->GetComponent<engine::Image>()->GetColor();
    }
    bool FxShown() { return Object("CoinButton/Fx")->ActiveSelf(); }

    /// Records, per tile, each moment (game time) its highlight came on.
    void WatchHighlights() {
        for (const auto& ref : controller->StoreItems()) {
            kelvane::IStoreItem* tile = ref.Get();
            // A raw pointer into the current tiles. Reopening the store builds new ones, so the
            // map has to be filled again afterwards.
            highlightOf[tile->Settings()->Id()] = &tile->GetTransform().Find("Highlight")->Owner();
        }
    }
    void NoteHighlights() {
        for (auto& [id, o] : highlightOf) {
            const bool on = o->ActiveSelf();
            // Records the change from off to on, not the state: a highlight that stays on for 30
            // frames gives one entry. A tile not seen before counts as off, so one already lit at
            // the first look is recorded.
            if (on && !wasOn[id]) onsets.push_back({id, engine::Time::GetTime()});
            wasOn[id] = on;
        }
    }
    void RunWatching(double seconds) {
        const double until = engine::Time::GetTime() + seconds;
        // Looks once before any frame runs, so a highlight switched on directly by a click is
        // stamped with the time of that click.
        NoteHighlights();
        while (engine::Time::GetTime() < until) {
            Frames(1);
            NoteHighlights();
        }
    }

    std::map<std::string, engine::SceneObject*> highlightOf;
    std::map<std::string, bool> wasOn;
    std::vector<std::pair<std::string, double>> onsets;
};

TEST_F(OpenStoreItemButtonTest, StateFollowsTheCoinsAtOnce) {
    SetCoins(40);
    OpenStore();
    ASSERT_TRUE(Object("CoinButton")->ActiveSelf());
    EXPECT_EQ(Price(), "100");
    EXPECT_FALSE(Interactable());
    EXPECT_FALSE(FxShown());
    const engine::Color grey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f};
    EXPECT_EQ(CaptionColour(), grey);
    EXPECT_EQ(StarColour(), grey);

    // No frame runs between the change and the checks, so the button has to react within the coin
    // change itself.
    SetCoins(100);  // a coin earned while the store is open
    EXPECT_TRUE(Interactable());
    EXPECT_TRUE(FxShown());
    EXPECT_EQ(CaptionColour(), engine::Color::White());
    EXPECT_EQ(StarColour(), engine::Color::White());
    EXPECT_EQ(Object("CoinButton/Price")->GetComponent<engine::Label>()->GetColor(),
              engine::Color::White());

    // One coin below the price of 100 switches it back, so the limit holds in both directions.
    SetCoins(99);
    EXPECT_FALSE(Interactable());
    EXPECT_FALSE(FxShown());
}

TEST_F(OpenStoreItemButtonTest, ShowsTheNextPriceOfThePageAndHidesWhenNothingIsLeft) {
    SetCoins(1000);
    OpenStore();
    scroll->SnapToIndex(1);
    EXPECT_EQ(Price(), "150");
    // These unlocks bypass the button, so it is told to look again through UpdateInfo. With
    // nothing left to sell on the page, it hides.
    for (const char* id : {"coin_d", "coin_e"}) Tile(id)->Unlock();
    coinButton->UpdateInfo();
    EXPECT_FALSE(Object("CoinButton")->ActiveSelf());
    // Back on the first page the decorations bring it back with that page's price.
    scroll->SnapToIndex(0);
    EXPECT_TRUE(Object("CoinButton")->ActiveSelf());
    EXPECT_EQ(Price(), "100");
}

TEST_F(OpenStoreItemButtonTest,
       RandomUnlockHighlightsEachAffordableCandidateOnceAndUnlocksTheLast) {
    // A fixed seed makes the draw repeatable; the checks below still accept either winner.
    engine::Random::InitState(7);
    SetCoins(250);  // coin_a 100 and coin_b 200 are affordable, coin_c 500 is not
    // Gives the selection a known owner, so the test can see it move to the winner.
    Saves::SelectedStoreItem().SetValue("free_a");
    OpenStore();
    WatchHighlights();
    int unlockedEvents = 0;
    kelvane::StoreEvents::OnItemUnlocked.Subscribe([&] { ++unlockedEvents; });

    Object("CoinButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(coinButton->IsAnimating());
    // A second run started here would show up below as extra highlights, a second payment or a
    // second unlock event.
    coinButton->OnClick();  // ignored while animating
    RunWatching(1.5);
    EXPECT_FALSE(coinButton->IsAnimating());

    ASSERT_EQ(onsets.size(), 2u);
    std::set<std::string> highlighted{onsets[0].first, onsets[1].first};
    EXPECT_EQ(highlighted, (std::set<std::string>{"coin_a", "coin_b"}));
    // The tolerance of 0.02 s is a little more than one frame (1/60 s), the precision at which
    // onsets are sampled.
    EXPECT_NEAR(onsets[1].second - onsets[0].second, coinButton->FirstPause(), 0.02);

    const std::string winner = onsets.back().first;
    const std::string other = onsets.front().first;
    // If coin_a wins, 250 - 100 = 150 coins remain; if coin_b wins, 250 - 200 = 50.
    const int price = winner == "coin_a" ? 100 : 200;
    EXPECT_EQ(Coins(), 250 - price);
    EXPECT_FALSE(Tile(winner)->IsLocked());
    EXPECT_TRUE(Tile(other)->IsLocked());
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), winner);
    EXPECT_TRUE(Shows(Tile(winner), "Select"));
    EXPECT_FALSE(Shows(Tile("free_a"), "Select"));
    EXPECT_TRUE(Shows(Tile(winner), "UnlockFx"));
    EXPECT_FALSE(Shows(Tile(winner), "Locked"));
    EXPECT_EQ(unlockedEvents, 1);
    EXPECT_FALSE(Shows(Tile("coin_c"), "Highlight"));
    // The button now offers the page's next locked item.
    EXPECT_EQ(Price(), winner == "coin_a" ? "200" : "100");
}

// Three candidates over 45 runs give 15 expected wins each, and the limit of 7 leaves room for
// chance. The seeds are 0 to 44, so the result is the same at every run of the test.
TEST_F(OpenStoreItemButtonTest, HighlightTimesShrinkAndTheWinnerIsUniform) {
    OpenStore();
    std::map<std::string, int> wins;
    for (int run = 0; run < 45; ++run) {
        engine::Random::InitState(static_cast<std::uint32_t>(run));
        // The saved locks are reset while the store is closed, so the tiles built on reopening
        // start locked, last run's winner included.
        CloseStore();
        for (const char* id : {"coin_a", "coin_b", "coin_c"})
            Saves::StoreItem(*engine::AssetStore::Get<kelvane::IItemSettings>("assets/test/items/" +
                                                                              std::string(id)))
                .SetIsLocked(true);
        SetCoins(10000);
        ReopenStore();
        onsets.clear();
        // Without this, the last winner could still count as lit and its next highlight would be
        // missed.
        wasOn.clear();
        WatchHighlights();
        coinButton->OnClick();
        RunWatching(1.5);
        ASSERT_EQ(onsets.size(), 3u);
        // The pauses get shorter: 0.5 s after the first highlight, 0.4 s after the second.
        EXPECT_NEAR(onsets[1].second - onsets[0].second, 0.5, 0.02);
        EXPECT_NEAR(onsets[2].second - onsets[1].second, 0.4, 0.02);
        ++wins[onsets.back().first];
    }
    EXPECT_EQ(wins.size(), 3u);
    for (auto& [id, n] : wins) EXPECT_GE(n, 7) << id;
}

TEST_F(OpenStoreItemButtonTest, DisablingTheButtonMidAnimationPaysNothing) {
    SetCoins(250);
    OpenStore();
    WatchHighlights();
    coinButton->OnClick();
    // 0.3 s is within the first pause of 0.5 s, so one highlight has come on and nothing has been
    // paid.
    RunWatching(0.3);
    ASSERT_EQ(onsets.size(), 1u);
    Object("CoinButton")->SetActive(false);
    // Longer than a whole run takes, so a sequence that had survived the disabling would show
    // itself here.
    RunWatching(2.0);
    EXPECT_EQ(onsets.size(), 1u);
    EXPECT_EQ(Coins(), 250);
    EXPECT_TRUE(Tile("coin_a")->IsLocked());
    EXPECT_TRUE(Tile("coin_b")->IsLocked());
    // Enabled again, it starts afresh.
    Object("CoinButton")->SetActive(true);
    EXPECT_FALSE(coinButton->IsAnimating());
    coinButton->OnClick();
    EXPECT_TRUE(coinButton->IsAnimating());
}

TEST_F(OpenStoreItemButtonTest, ASingleCandidateIsHighlightedForTheFirstPauseThenUnlocked) {
    // Enough for coin_a at 100 but not for coin_b at 200, which leaves one candidate.
    SetCoins(150);
    OpenStore();
    WatchHighlights();
    coinButton->OnClick();
    // Just short of the 0.5 s pause: the tile is lit but still locked. The next 0.2 s pass that
    // mark, and paying 100 leaves 50 coins.
    RunWatching(0.45);
    EXPECT_TRUE(Tile("coin_a")->IsLocked());
    RunWatching(0.2);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_EQ(onsets[0].first, "coin_a");
    EXPECT_FALSE(Tile("coin_a")->IsLocked());
    EXPECT_EQ(Coins(), 50);
}

TEST_F(OpenStoreItemButtonTest, NoCandidateNoAnimation) {
    // One coin short of the cheapest coin item, so there is nothing to draw from and the click
    // starts nothing.
    SetCoins(99);
    OpenStore();
    coinButton->OnClick();
    EXPECT_FALSE(coinButton->IsAnimating());
    // The video item (300) and the gift-only item (50) never take part.
    SetCoins(60);
    scroll->SnapToIndex(0);
    coinButton->OnClick();
    EXPECT_FALSE(coinButton->IsAnimating());
}

}  // namespace
