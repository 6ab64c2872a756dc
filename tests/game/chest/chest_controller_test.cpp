// The chest room: authored values that cannot make a room, the weighted layout, premium
// slots, the best prize, the reveal, batches of keys, the first-batch swap and leaving.
#include "game/chest/chest_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/chest/add_keys_button.h"
#include "game/chest/next_button.h"
#include "game/chest/no_thanks_button.h"
#include "game/foundation/saves.h"
#include "game/store/skin_item_settings.h"
#include "tests/game/chest/chest_room_fixture.h"

namespace {

using chest_testing::ChestRoomTest;
using chest_testing::Entry;
using chest_testing::RoomFields;
using kelvane::ChestController;
using kelvane::IChestItem;
using kelvane::Saves;

// Marks a skin as owned in the saves, which takes its chest out of the offer. Call it before the
// room opens, as the lists are filtered then. A missing asset fails the test but only returns from
// this helper.
void OwnSkin(const std::string& name) {
    const auto* skin = engine::AssetStore::Get<kelvane::SkinItemSettings>("assets/skins/" + name);
    ASSERT_NE(skin, nullptr);
    Saves::StoreItem(*skin).SetIsLocked(false);
}

// ---- Authored values that would hang or break the room --------------------------------

struct BadRoom {
    // Also becomes the test's name, once the characters that gtest does not accept are replaced.
    const char* name;
    RoomFields fields;
    const char* fault;  // a part of the one error line
};

class ChestRoomContent : public ChestRoomTest, public ::testing::WithParamInterface<BadRoom> {};

// Checks that a room with bad values opens empty with only the Next button, on every visit, and
// that its fault is logged once and not again on each visit.
TEST_P(ChestRoomContent, IsReportedOnceAndLetsThePlayerOut) {
    const BadRoom& c = GetParam();
    // The capture starts before the room is made, so errors logged while it is being built are
    // counted too.
    engine::LogCapture log;
    // This local is the controller and hides the fixture's member of the same name, the room's
    // scene object, which is why that one is written this->room below.
    ChestController* room = MakeRoom(c.fields);
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->Problems().empty());
    // The second visit shows that reopening the room neither repeats the error nor brings back
    // chests or keys.
    for (int visit = 0; visit < 2; ++visit) {
        this->room->SetActive(true);  // returns: nothing loops
        Frames(2);
        EXPECT_TRUE(Chests().empty());
        EXPECT_TRUE(Shown("Next"));
        EXPECT_FALSE(Shown("AddKeys"));
        EXPECT_FALSE(Shown("Best"));
        EXPECT_EQ(Keys(), "---");
        this->room->SetActive(false);
    }
    // The three counts together say that there is one error line and that it holds both the fault
    // and the name of the room's object.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.fault), 1) << c.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ChestController on \"Room\""), 1);
}

// Starts from the fixture's sound defaults and changes only what the case is about, so each bad
// room has a single fault to report.
RoomFields With(void (*change)(RoomFields&)) {
    RoomFields f;
    change(f);
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ChestRoomContent,
    ::testing::Values(
        BadRoom{"more premium slots than chests", With([](RoomFields& f) {
                    // One slot too many: four premium slots in a room of three chests. Equal
                    // numbers are allowed, as SoundValuesMakeARoomWithoutAnyError shows.
                    f.total = 3;
                    f.premium = 4;
                    f.premiumList = {{"premium"}};
                }),
                "_premiumChestAmount (4) is above _totalChestAmount (3)"},
        BadRoom{"no key steps", With([](RoomFields& f) { f.keysSteps = {}; }),
                "_keysSteps is empty"},
        BadRoom{"a batch without keys", With([](RoomFields& f) {
                    // The first batch is sound and the second has no keys, so the message must
                    // name index 1.
                    f.keysSteps = {2, 0};
                }),
                "_keysSteps[1] is 0"},
        BadRoom{"more keys than indicators", With([](RoomFields& f) { f.keysSteps = {4}; }),
                "above the 3 key indicators"},
        BadRoom{"no standard list", With([](RoomFields& f) { f.standard = {}; }),
                "_chestsStandard is empty"},
        BadRoom{"no chest", With([](RoomFields& f) { f.total = 0; }), "_totalChestAmount is 0"}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest allows only letters, digits and underscores in a parameter's name, so "no chest"
        // becomes no_chest.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ChestRoomTest, NoAvailableStandardChestIsReportedWhenTheRoomOpens) {
    // Every skin of the standard list is owned already, so none of its chests may be offered.
    RoomFields f;
    f.standard = {{"skin_red"}, {"skin_green"}};
    OwnSkin("red");
    OwnSkin("green");
    engine::LogCapture log;
    ChestController* room = MakeRoom(f);
    // The authored values are sound in themselves. The lack of chests depends on what the player
    // owns, so it can only show when the room opens.
    EXPECT_TRUE(room->Problems().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    this->room->SetActive(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "none of the 2 templates of _chestsStandard is available"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(Chests().empty());
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(ChestRoomTest, SoundValuesMakeARoomWithoutAnyError) {
    engine::LogCapture log;
    RoomFields f;
    f.total = 4;
    f.premium = 4;  // as many premium slots as chests is fine
    f.premiumList = {{"premium"}};
    ChestController* room = Open(f);
    EXPECT_TRUE(room->Problems().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Chests().size(), 4u);
    // Three usable keys, the first batch of the default key steps.
    EXPECT_EQ(Keys(), "UUU");
}

// ---- The weighted choice ----------------------------------------------------------------

struct Pick {
    std::vector<int> weights;
    // The draw as a fraction of the sum of the weights: 10.5 / 60 with weights 10, 30, 20 stands
    // for 10.5, just past the first interval.
    float unit;
    // The index of the entry, or -1 when no interval holds the draw and the room chooses uniformly
    // instead. The last entry has no interval of its own, so even {7} gives -1 for every draw
    // tried.
    int expected;
};

class WeightedPick : public ::testing::TestWithParam<Pick> {};

TEST_P(WeightedPick, FirstEntryWhoseIntervalHoldsTheDrawWins) {
    const Pick& p = GetParam();
    EXPECT_EQ(ChestController::PickWeighted(p.weights, p.unit), p.expected) << "draw " << p.unit;
}

// 10, 30, 20 (sum 60): the first owns [0, 10], the second [10, 40]; above 40 nothing matches.
// 10, 10, 10: the third is only reached by the uniform fallback.
INSTANTIATE_TEST_SUITE_P(
    Bounds, WeightedPick,
    ::testing::Values(Pick{{10, 30, 20}, 0.0f, 0}, Pick{{10, 30, 20}, 10.0f / 60, 0},
                      Pick{{10, 30, 20}, 10.5f / 60, 1}, Pick{{10, 30, 20}, 40.0f / 60, 1},
                      Pick{{10, 30, 20}, 40.5f / 60, -1}, Pick{{10, 30, 20}, 1.0f, -1},
                      Pick{{10, 10, 10}, 20.0f / 30, 1}, Pick{{10, 10, 10}, 20.5f / 30, -1},
                      Pick{{7}, 0.0f, -1}, Pick{{7}, 1.0f, -1}, Pick{{}, 0.5f, -1}));

struct Shares {
    const char* name;
    std::vector<int> weights;
    std::vector<double> expected;  // of coins_50, coins_200 and demo
};

class WeightedLayout : public ChestRoomTest, public ::testing::WithParamInterface<Shares> {};

// Counts the templates over many rooms, which tests the weighted choice and its uniform fallback
// together. For 10, 30, 20 the first share is 1/6 from its interval plus a third of the third that
// falls through, about 0.28.
TEST_P(WeightedLayout, RoomsDrawTemplatesInTheWeightedShares) {
    const Shares& s = GetParam();
    RoomFields f;
    f.total = 9;
    f.standard = {{"coins_50", s.weights[0]}, {"coins_200", s.weights[1]}, {"demo", s.weights[2]}};
    // A fixed seed makes the counts the same in every run, so the tolerance cannot fail by chance.
    engine::Random::InitState(1234);
    ChestController* room = MakeRoom(f);
    std::map<std::string, int> counts;
    const int visits = 400;
    for (int i = 0; i < visits; ++i) {
        this->room->SetActive(true);
        for (IChestItem* chest : room->ChestItems()) ++counts[chest->ChestObject().Name()];
        this->room->SetActive(false);
        // Leaving the room only marks its chests for destruction. Flushing removes them without
        // running a frame, so they do not pile up over the visits.
        engine::World::FlushDestroyed();
    }
    // 400 visits of nine chests make 3600 draws, enough for the shares to settle well within 0.03.
    const double n = visits * 9.0;
    EXPECT_NEAR(counts["Coins50"] / n, s.expected[0], 0.03) << s.name;
    EXPECT_NEAR(counts["Coins200"] / n, s.expected[1], 0.03) << s.name;
    EXPECT_NEAR(counts["Demo"] / n, s.expected[2], 0.03) << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WeightedLayout,
    ::testing::Values(
        // Equal weights: 1/3 + 1/9 for each of the first two, 1/9 for the last.
        Shares{"equal", {10, 10, 10}, {4.0 / 9, 4.0 / 9, 1.0 / 9}},
        // 10, 30, 20: draws above 40 of 60 (a third) fall to the uniform choice.
        Shares{"uneven", {10, 30, 20}, {1.0 / 6 + 1.0 / 9, 0.5 + 1.0 / 9, 1.0 / 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// PickWeighted gives a lone entry no interval, so the uniform fallback has to supply it, here even
// with a weight of 0.
TEST_F(ChestRoomTest, OneEntryListAlwaysGivesThatEntry) {
    RoomFields f;
    f.total = 6;
    f.standard = {{"coins_200", 0}};
    Open(f);
    ASSERT_EQ(Chests().size(), 6u);
    for (IChestItem* chest : Chests()) EXPECT_EQ(chest->ChestObject().Name(), "Coins200");
}

// ---- Premium slots ------------------------------------------------------------------------

TEST_F(ChestRoomTest, PremiumSlotsAreDistinctRandomSlots) {
    RoomFields f;
    f.total = 5;
    f.premium = 3;
    f.premiumList = {{"premium"}};
    engine::Random::InitState(77);
    MakeRoom(f);
    // Gains a key only when a slot first holds a premium chest, so its size is the number of slots
    // that ever did.
    std::map<int, int> premiumAt;
    for (int visit = 0; visit < 60; ++visit) {
        room->SetActive(true);
        int premium = 0;
        const auto chests = Chests();
        ASSERT_EQ(chests.size(), 5u);
        for (std::size_t i = 0; i < chests.size(); ++i)
            if (chests[i]->ChestObject().Name() == "Premium")
                ++premium, ++premiumAt[static_cast<int>(i)];
        // Exactly three on each visit also shows the slots are distinct: one drawn twice would
        // leave only two premium chests.
        EXPECT_EQ(premium, 3);
        room->SetActive(false);
        engine::World::FlushDestroyed();
    }
    EXPECT_EQ(premiumAt.size(), 5u);  // every slot can be a premium one
}

TEST_F(ChestRoomTest, PremiumSlotsFallBackToTheStandardList) {
    struct Case {
        int premium;
        std::vector<Entry> premiumList;
    };
    // Owned for all the cases below, though only the second one lists this skin.
    OwnSkin("blue");
    // No premium slot; premium slots whose list is empty once filtered (the skin is owned).
    for (const Case& c : {Case{0, {{"premium"}}}, Case{5, {{"skin_blue"}}}, Case{5, {}}}) {
        RoomFields f;
        // With 5 every slot of the room is a premium one, so each chest found must have come
        // through the fallback. An empty premium list is no fault, unlike an empty standard list.
        f.premium = c.premium;
        f.premiumList = c.premiumList;
        Open(f);
        ASSERT_EQ(Chests().size(), 5u);
        for (IChestItem* chest : Chests()) EXPECT_EQ(chest->ChestObject().Name(), "Coins50");
        // Each case needs a room built from its own fields, so the old one goes at once.
        engine::SceneObject::DestroyImmediate(room);
    }
}

// ---- Best prize and reveal ------------------------------------------------------------------

TEST_F(ChestRoomTest, BestPrizeIsTheHighestCostShownOnTheAwardImage) {
    RoomFields f;
    f.total = 6;
    f.premium = 1;
    f.premiumList = {{"premium"}};
    Open(f);
    IChestItem* best = Controller().BestChest();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->ChestObject().Name(), "Premium");
    EXPECT_TRUE(Shown("Best"));
    // The award image takes the sprite of the best chest's prize.
    EXPECT_EQ(Child("Best").GetComponent<engine::Image>()->Sprite(), "sprites/crown.png");
}

TEST_F(ChestRoomTest, BestOfEqualCostsIsTheEarliestAndAMissingSpriteIsLogged) {
    RoomFields f;
    f.total = 3;
    f.standard = {{"demo"}};
    engine::LogCapture log;
    Open(f);
    // All three chests cost the same, so a later one must not replace the first.
    EXPECT_EQ(Controller().BestChest(), Chests()[0]);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Item Demo doesn't contain sprite"), 1);
    EXPECT_TRUE(Shown("Best"));  // shown all the same, without a new picture
}

TEST_F(ChestRoomTest, ChestsAreLaidOutHiddenAndRevealedOneByOne) {
    RoomFields f;
    f.total = 3;
    f.delayShowChests = 0.5;
    Open(f);
    const auto chests = Chests();
    ASSERT_EQ(chests.size(), 3u);
    // Counts the chests whose objects are active. They all exist from the start; the reveal only
    // switches them on.
    auto shown = [&] {
        int n = 0;
        for (IChestItem* c : chests) n += c->ChestObject().ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 1);  // the first at once
    // The amount is already on the label when the chest appears.
    EXPECT_EQ(chests[0]
                  ->ChestObject()
                  .GetTransform()
                  .Find("Amount")
                  ->Owner()
                  .GetComponent<engine::Label>()
                  ->Text(),
              "50");
    // The second chest is due at 0.5 seconds and the third at 1.0. The checks fall at 0.45, 0.55
    // and 1.05, on either side of those times.
    Seconds(0.45);
    EXPECT_EQ(shown(), 1);
    Seconds(0.1);
    EXPECT_EQ(shown(), 2);
    Seconds(0.5);
    EXPECT_EQ(shown(), 3);
    // Being revealed does not open a chest.
    for (IChestItem* c : chests) EXPECT_TRUE(c->IsLocked());
}

// ---- Keys and batches -----------------------------------------------------------------------

TEST_F(ChestRoomTest, EachKeyOpensOneClosedChest) {
    RoomFields f;
    f.keysSteps = {2};
    ChestController* room = Open(f);
    RevealAll();
    // One letter for each of the three indicators: U is a key still usable, u a spent one, and -
    // an indicator without a key in this batch.
    EXPECT_EQ(Keys(), "UU-");
    EXPECT_EQ(room->Iteration(), 1);
    const auto chests = Chests();
    Touch(*chests[2]);
    EXPECT_FALSE(chests[2]->IsLocked());
    // The prize is paid into the saved coins when the chest opens, and the second touch below must
    // not pay it again.
    EXPECT_EQ(Saves::SoftCurrency().Value(), 50);
    EXPECT_EQ(Keys(), "uU-");
    Touch(*chests[2]);  // already open: ignored
    EXPECT_EQ(Keys(), "uU-");
    EXPECT_EQ(Saves::SoftCurrency().Value(), 50);
    Touch(*chests[0]);
    EXPECT_EQ(Keys(), "uu-");
    Touch(*chests[1]);  // no usable key left: ignored
    EXPECT_TRUE(chests[1]->IsLocked());
    // Five chests less the two opened; the ignored touches changed nothing.
    EXPECT_EQ(room->ClosedChests(), 3);
}

TEST_F(ChestRoomTest, UsedUpBatchOffersKeysAtOnceAndNoThanksAfterTheDelay) {
    RoomFields f;
    f.keysSteps = {1, 2};
    Open(f);
    RevealAll();
    Touch(*Chests()[0]);
    EXPECT_TRUE(Shown("AddKeys"));
    // The button names the size of the next batch, 2, not of the one just used.
    EXPECT_EQ(Child("AddKeys/Text").GetComponent<engine::Label>()->Text(), "Get +2");
    EXPECT_FALSE(Shown("NoThanks"));
    EXPECT_FALSE(Shown("Next"));
    // The checks at 2.9 and 3.1 seconds enclose the default delay of the No Thanks button.
    Seconds(2.9);
    EXPECT_FALSE(Shown("NoThanks"));
    Seconds(0.2);
    EXPECT_TRUE(Shown("NoThanks"));
    EXPECT_TRUE(Shown("AddKeys"));
}

// When the last key opens the last chest there is nothing to sell more keys for, so neither the
// offer nor its delayed refusal may come.
TEST_F(ChestRoomTest, LastKeyWithEveryChestOpenShowsOnlyTheNextButton) {
    RoomFields f;
    f.total = 3;
    Open(f);
    RevealAll();
    for (IChestItem* chest : Chests()) Touch(*chest);
    EXPECT_EQ(Controller().ClosedChests(), 0);
    EXPECT_EQ(Saves::SoftCurrency().Value(), 150);
    EXPECT_TRUE(Shown("Next"));
    EXPECT_FALSE(Shown("AddKeys"));
    // Longer than the delay of the No Thanks button, to show that it was not merely late.
    Seconds(4.0);
    EXPECT_FALSE(Shown("NoThanks"));
}

TEST_F(ChestRoomTest, WatchedVideoStartsTheNextBatchAndTheLastStepRepeats) {
    StartService();
    // The video has to be ready before the button is clicked, so each later click waits for a new
    // one too.
    WaitForVideo();
    RoomFields f;
    f.total = 6;
    f.keysSteps = {1, 2};
    f.noThanksDelay = 20.0;  // longer than the video: the reveal is cancelled before it comes
    ChestController* room = Open(f);
    RevealAll();
    // Touches closed chests in order while a usable key is left, so it spends the current batch
    // whatever its size.
    auto useAllKeys = [&] {
        for (IChestItem* chest : Chests())
            if (chest->IsLocked() && Keys().find('U') != std::string::npos) Touch(*chest);
    };
    useAllKeys();
    ASSERT_TRUE(Shown("AddKeys"));

    // A video closed before its reward changes nothing.
    Child("AddKeys").GetComponent<kelvane::AddKeysButton>()->OnClicked();
    SkipVideo();
    EXPECT_TRUE(Shown("AddKeys"));
    EXPECT_EQ(Keys(), "u--");

    WaitForVideo();
    Child("AddKeys").GetComponent<kelvane::AddKeysButton>()->OnClicked();
    WatchVideo();
    EXPECT_EQ(room->Iteration(), 2);
    EXPECT_EQ(Keys(), "UU-");
    EXPECT_FALSE(Shown("AddKeys"));
    // Past the 20 second delay set above, so a reveal left over from the first batch would show by
    // now.
    Seconds(21.0);
    EXPECT_FALSE(Shown("NoThanks"));  // the pending reveal went with the new batch

    useAllKeys();
    EXPECT_EQ(Child("AddKeys/Text").GetComponent<engine::Label>()->Text(), "Get +2");
    WaitForVideo();
    Child("AddKeys").GetComponent<kelvane::AddKeysButton>()->OnClicked();
    WatchVideo();
    EXPECT_EQ(room->Iteration(), 3);
    EXPECT_EQ(Keys(), "UU-");  // the last step again
    // Six chests less one from the first batch and two from the second. The keys of the third are
    // still unused.
    EXPECT_EQ(room->ClosedChests(), 3);
}

// ---- The first batch and the best chest -----------------------------------------------------

RoomFields BestAmongCoins(int chance) {
    RoomFields f;
    f.total = 4;
    f.premium = 1;
    f.premiumList = {{"premium"}};
    f.keysSteps = {1, 3};
    f.chance = chance;
    return f;
}

TEST_F(ChestRoomTest, TouchedBestChestInTheFirstBatchOpensAnotherInItsPlace) {
    // A threshold of -1: no draw is at most it, so the swap always happens.
    Open(BestAmongCoins(-1));
    RevealAll();
    const auto chests = Chests();
    IChestItem* best = Controller().BestChest();
    // The chest expected to open instead is the first one in layout order that is not the best.
    IChestItem* firstOther = chests[0] == best ? chests[1] : chests[0];
    // Both places must be read before the touch, because the touch swaps them.
    const int bestSlot = best->ChestObject().GetTransform().SiblingIndex();
    const int otherSlot = firstOther->ChestObject().GetTransform().SiblingIndex();
    Touch(*best);
    EXPECT_TRUE(best->IsLocked());
    EXPECT_FALSE(firstOther->IsLocked());
    EXPECT_EQ(Saves::SoftCurrency().Value(), 50);
    // The two chests change places, so the one that opens is seen where the player touched while
    // the best stays closed in the other's slot.
    EXPECT_EQ(firstOther->ChestObject().GetTransform().SiblingIndex(), bestSlot);
    EXPECT_EQ(best->ChestObject().GetTransform().SiblingIndex(), otherSlot);
}

TEST_F(ChestRoomTest, BestChestOpensWhenTouchedLaterOrLast) {
    StartService();
    WaitForVideo();
    Open(BestAmongCoins(-1));
    RevealAll();
    IChestItem* best = Controller().BestChest();
    // With the threshold at -1 this touch cannot open the best chest, so the same chest is still
    // there to be tried in the second batch.
    Touch(*best);  // first batch: another chest opens
    ASSERT_TRUE(best->IsLocked());
    Child("AddKeys").GetComponent<kelvane::AddKeysButton>()->OnClicked();
    WatchVideo();
    Touch(*best);  // second batch: it opens
    EXPECT_FALSE(best->IsLocked());

    // In the first batch, with only the best chest closed, it opens too.
    engine::SceneObject::DestroyImmediate(room);
    RoomFields f = BestAmongCoins(-1);
    // One batch of three keys for three chests keeps every touch in the first batch. The third has
    // no other closed chest to swap with.
    f.keysSteps = {3};
    f.total = 3;
    Open(f);
    RevealAll();
    // The earlier pointer belonged to the destroyed room, so it must be fetched again.
    best = Controller().BestChest();
    for (IChestItem* chest : Chests())
        if (chest != best) Touch(*chest);
    Touch(*best);
    EXPECT_FALSE(best->IsLocked());
    EXPECT_EQ(Controller().ClosedChests(), 0);
}

// The best chest opens when a draw from 0 to 99 is at most the threshold: 29 lets 30 of the 100
// draws through, 99 all of them and -1 none.
TEST_F(ChestRoomTest, FirstBatchThresholdSetsTheChanceOfTheBestChest) {
    struct Case {
        int threshold;
        double chance;
    };
    for (const Case& c : {Case{99, 1.0}, Case{29, 0.30}, Case{-1, 0.0}}) {
        // Seeding in each case keeps its result free of how many draws the earlier cases made.
        engine::Random::InitState(4242);
        MakeRoom(BestAmongCoins(c.threshold));
        int bestOpened = 0;
        const int visits = 300;
        for (int i = 0; i < visits; ++i) {
            room->SetActive(true);
            IChestItem* best = Controller().BestChest();
            Touch(*best);
            // A best chest still locked after the touch means that another one opened in its
            // place.
            bestOpened += best->IsLocked() ? 0 : 1;
            room->SetActive(false);
            engine::World::FlushDestroyed();
        }
        EXPECT_NEAR(static_cast<double>(bestOpened) / visits, c.chance, 0.06) << c.threshold;
        engine::SceneObject::DestroyImmediate(room);
    }
}

// ---- Leaving ----------------------------------------------------------------------------------

TEST_F(ChestRoomTest, LeavingDestroysTheChestsAndTheNextVisitStartsAfresh) {
    RoomFields f;
    f.total = 3;
    f.keysSteps = {1};
    ChestController* room = Open(f);
    RevealAll();
    Touch(*Chests()[0]);
    Seconds(3.5);
    ASSERT_TRUE(Shown("NoThanks"));
    Child("NoThanks").GetComponent<kelvane::NoThanksButton>()->OnClicked();
    EXPECT_FALSE(this->room->ActiveSelf());
    // The chests are only destroyed with the next frame, so the content is counted after it.
    Frames(1);
    EXPECT_EQ(Child("Content").GetTransform().ChildCount(), 0);

    this->room->SetActive(true);
    // The same controller is used again, so the batch number, chests, keys and buttons must all be
    // reset by opening the room.
    EXPECT_EQ(room->Iteration(), 1);
    EXPECT_EQ(Chests().size(), 3u);
    EXPECT_EQ(room->ClosedChests(), 3);
    EXPECT_EQ(Keys(), "U--");
    EXPECT_FALSE(Shown("AddKeys"));
    EXPECT_FALSE(Shown("NoThanks"));

    // Stops once the offer of keys shows. The refusal is then still waiting for its delay, the
    // state in which Close has to cancel it.
    for (IChestItem* chest : Chests()) {
        Touch(*chest);
        if (Shown("AddKeys")) break;
    }
    room->Close();
    EXPECT_FALSE(this->room->ActiveSelf());
    Frames(1);
    EXPECT_EQ(Child("Content").GetTransform().ChildCount(), 0);
    Seconds(4.0);  // the room is closed: its delayed reveal never comes
    EXPECT_FALSE(Shown("NoThanks"));
}

// The room normally ends a batch when its keys run out. Here the chests run out first, and the
// Next button must come even with two usable keys left.
TEST_F(ChestRoomTest, KeysLeftOverInAFinishedRoomStillLetThePlayerOut) {
    RoomFields f;
    f.total = 1;  // three keys for one chest
    Open(f);
    RevealAll();
    Touch(*Chests()[0]);
    EXPECT_EQ(Keys(), "uUU");
    ASSERT_TRUE(Shown("Next"));
    EXPECT_FALSE(Shown("AddKeys"));
    Child("Next").GetComponent<kelvane::NextButton>()->OnClicked();
    EXPECT_FALSE(room->ActiveSelf());
}

}  // namespace
