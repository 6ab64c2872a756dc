// The prizes inside the chests (coins, a skin, the simple chests' looks) and the room's
// buttons: the add-keys offer and the way back into play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/asset_store.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/chest/add_keys_button.h"
#include "game/chest/chest_coins_item.h"
#include "game/chest/chest_premium_item.h"
#include "game/chest/chest_skin_item.h"
#include "game/chest/close_chests_button.h"
#include "game/chest/demo_chest_item.h"
#include "game/foundation/saves.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/store/skin_item_settings.h"
#include "tests/support/reward_screens_fixture.h"

namespace {

using kelvane::IChestItem;
using kelvane::Saves;
using testing_support::RewardScreensTest;

// Base for the tests below. Chest makes a fresh copy on each call, so two calls with one name give
// two separate chests, and a test can open its own without changing the stored template.
class ChestPrizesTest : public RewardScreensTest {
protected:
    /// A copy of a fixture chest in play.
    template <typename T>
    T* Chest(const std::string& name) {
        // Only the copy is shown, hidden or unlocked. The result is null when no copy was made or
        // when it lacks a T, so tests check it before use.
        engine::SceneObject* copy =
            engine::Instantiate(engine::ResourceStore::Load("templates/chests/" + name));
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // The name must belong to an existing skin asset, as the result is dereferenced at once.
    static const kelvane::SkinItemSettings& Skin(const std::string& name) {
        return *engine::AssetStore::Get<kelvane::SkinItemSettings>("assets/skins/" + name);
    }
    // Needs an Animator on the chest's own object. The tests let at least one frame pass between a
    // call on the chest and this read, since the animator moves with the frames.
    static std::string State(const engine::Component& chest) {
        return chest.GetComponent<engine::Animator>()->CurrentStateName();
    }
};

// The parameter is the saved vibration setting, so one body covers both the silent and the
// vibrating case.
class CoinChestVibration : public ChestPrizesTest, public ::testing::WithParamInterface<int> {};

TEST_P(CoinChestVibration, OpeningAddsTheCoinsAtOnceAndVibratesLaterWhenOn) {
    const int vibration = GetParam();
    // Set before the chest exists, so the value holds whenever the chest comes to read it.
    Saves::VibrationSetting().SetValue(vibration);
    // Starting from 7 tells adding from overwriting: 7 + 50 must give 57, while a plain write
    // would leave 50.
    Saves::SoftCurrency().SetValue(7);
    auto* chest = Chest<kelvane::ChestCoinsItem>("coins_50");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->IsAvailable());
    EXPECT_EQ(chest->Cost(), 50);
    ASSERT_NE(chest->Sprite(), nullptr);
    EXPECT_EQ(chest->Sprite()->Path(), "sprites/coins.png");

    // Hiding first makes the later check on Show mean something, since Show has to switch the
    // object back on itself.
    chest->Hide();
    EXPECT_FALSE(chest->Owner().ActiveSelf());
    chest->Show();
    Frames(1);
    EXPECT_TRUE(chest->Owner().ActiveSelf());
    EXPECT_EQ(
        chest->Owner().GetTransform().Find("Amount")->Owner().GetComponent<engine::Label>()->Text(),
        "50");
    EXPECT_EQ(State(*chest), "shown");

    chest->Unlock();
    EXPECT_FALSE(chest->IsLocked());
    // No frame has passed since Unlock, so the coins must be granted inside that call and not at
    // the end of an animation.
    EXPECT_EQ(Saves::SoftCurrency().Value(), 57);
    Frames(1);
    EXPECT_EQ(State(*chest), "opened");
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::Success), 0);
    // The pulse is delayed. It is still absent after one frame and 0.25 s, and must have come once
    // a further 0.1 s has passed, so it falls between roughly 0.25 and 0.35 s after opening.
    Seconds(0.25);
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::Success), 0);
    Seconds(0.1);
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::Success), vibration > 0 ? 1 : 0);
    // Counts pulses of whatever pattern, so an extra one of another kind would fail here even when
    // the Success count is right.
    EXPECT_EQ(haptics->Played().size(), vibration > 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Setting, CoinChestVibration, ::testing::Values(0, 1));

TEST_F(ChestPrizesTest, SkinChestOffersOnlyASkinNotOwnedAndGivesAndSelectsIt) {
    Saves::VibrationSetting().SetValue(1);
    auto* chest = Chest<kelvane::ChestSkinItem>("skin_green");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Cost(), 300);
    EXPECT_EQ(chest->Owner()
                  .GetTransform()
                  .Find("Preview")
                  ->Owner()
                  .GetComponent<engine::Image>()
                  ->Sprite(),
              "sprites/green.png");
    EXPECT_TRUE(chest->IsAvailable());

    // Show and Unlock run back to back, and the save is read straight after them: ownership and
    // selection may not wait for a frame.
    chest->Show();
    chest->Unlock();
    EXPECT_FALSE(chest->IsLocked());
    EXPECT_FALSE(Saves::StoreItem(Skin("green")).IsLocked());
    EXPECT_EQ(Saves::SelectedStoreItem().Value(), "skin_green");
    EXPECT_FALSE(chest->IsAvailable());  // owned now: never offered again
    // With no frame between Show and Unlock, the animator gets two frames to arrive at its opened
    // state.
    Frames(2);
    EXPECT_EQ(State(*chest), "opened");
    // Long enough for the delayed pulse, which the coin chest gives within about 0.35 s.
    Seconds(0.4);
    EXPECT_EQ(haptics->Count(engine::EHapticPattern::Success), 1);

    // A skin owned from the start is not offered either.
    Saves::StoreItem(Skin("red")).SetIsLocked(false);
    // Asks the template's own component without making a copy. The answer has to come from the
    // saved skin state: red was just unlocked and is refused, while blue was left alone in this
    // test and is still offered.
    EXPECT_FALSE(
        engine::ResourceStore::LoadComponent<kelvane::ChestSkinItem>("templates/chests/skin_red")
            ->IsAvailable());
    EXPECT_TRUE(
        engine::ResourceStore::LoadComponent<kelvane::ChestSkinItem>("templates/chests/skin_blue")
            ->IsAvailable());
}

TEST_F(ChestPrizesTest, SimpleChestsSwapTheirLooksWhenOpened) {
    for (const char* name : {"premium", "demo"}) {
        // Asking for the base type finds the derived component too, so both templates can go
        // through the same checks.
        auto* chest = Chest<kelvane::ChestItem>(name);
        ASSERT_NE(chest, nullptr) << name;
        EXPECT_TRUE(chest->IsAvailable());
        EXPECT_TRUE(chest->IsLocked());
        engine::Transform& t = chest->Owner().GetTransform();
        chest->Hide();  // simple chests keep their object as it is
        EXPECT_TRUE(chest->Owner().ActiveSelf());
        // There is no Show and no frame here, so the Closed and Open children must be swapped
        // within Unlock itself.
        chest->Unlock();
        EXPECT_FALSE(chest->IsLocked());
        EXPECT_FALSE(t.Find("Closed")->Owner().ActiveSelf()) << name;
        EXPECT_TRUE(t.Find("Open")->Owner().ActiveSelf()) << name;
    }
    EXPECT_EQ(Chest<kelvane::ChestPremiumItem>("premium")->Cost(), 1000);
    // A demo chest has no prize sprite, so code that displays a chest's sprite has to allow for
    // null.
    EXPECT_EQ(Chest<kelvane::DemoChestItem>("demo")->Sprite(), nullptr);
}

TEST_F(ChestPrizesTest, ChestTouchesReachEveryListenerUntilRemoved) {
    auto* chest = Chest<kelvane::ChestCoinsItem>("coins_200");
    std::vector<IChestItem*> touched;
    // The token identifies this one subscription and is what RemoveOnClicked needs. The second
    // Clicked comes after the removal, so the list must stay at one entry.
    const engine::EventToken token =
        chest->AddOnClicked([&](IChestItem& c) { touched.push_back(&c); });
    chest->Clicked();
    chest->RemoveOnClicked(token);
    chest->Clicked();
    ASSERT_EQ(touched.size(), 1u);
    // The listener receives the chest itself through its interface, not a copy, so the addresses
    // match.
    EXPECT_EQ(touched[0], chest);
}

// ---- Buttons ----------------------------------------------------------------------------

constexpr const char* kAddKeys = R"({
  "name": "AddKeys",
  "components": [{"type": "AddKeysButton", "fields": {"_text": "Text"}}],
  "children": [{"name": "Text", "components": [{"type": "Label"}]}]
})";

TEST_F(ChestPrizesTest, AddKeysOfferNamesTheKeysAndRewardsInOrderThenHides) {
    engine::SceneObject* obj = Build(std::string(kAddKeys));
    auto* button = obj->GetComponent<kelvane::AddKeysButton>();
    std::vector<std::string> calls;
    int initialized = 0;
    // Subscribed before Init because the event is raised during that call; a later subscriber
    // would miss it.
    button->OnInitialize.Subscribe([&] { ++initialized; });
    // The second argument is the number of keys offered and ends up in the label, so 2 reads "Get
    // +2".
    button->Init([&] { calls.push_back("room"); }, 2);
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(obj->GetTransform().Find("Text")->Owner().GetComponent<engine::Label>()->Text(),
              "Get +2");
    button->AddAction([&] { calls.push_back("added"); });
    // Three actions in running order: the one given to Init, the button's own hiding, and the one
    // just added.
    EXPECT_EQ(button->Actions().size(), 3u);

    // The order matters: the service must run and a video must be loaded before the click, or the
    // click is refused as in the next test. The actions run once the video has been watched.
    StartService();
    WaitForVideo();
    button->OnClicked();
    WatchVideo();
    EXPECT_EQ(calls, (std::vector<std::string>{"room", "added"}));
    EXPECT_FALSE(obj->ActiveSelf());  // the button's own hiding ran between them
}

TEST_F(ChestPrizesTest, AddKeysWithoutAVideoChangesNothing) {
    engine::SceneObject* obj = Build(std::string(kAddKeys));
    auto* button = obj->GetComponent<kelvane::AddKeysButton>();
    int runs = 0;
    button->Init([&] { ++runs; }, 1);
    // Capturing starts after Init, so the count covers just the clicks and what follows them.
    engine::LogCapture log;
    button->OnClicked();  // no ad service yet
    StartService();
    button->OnClicked();  // no video loaded yet
    // Gives delayed work time to run. A refused click must not be remembered and rewarded later,
    // so the run count stays at zero and the offer stays visible.
    Seconds(8.0);
    Drain();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(log.Count("Rewarded video not available"), 2);
}

constexpr const char* kCloseButton = R"({
  "name": "Close",
  "components": [{"type": "Button"}, {"type": "CloseChestsButton", "fields": {"_button": ""}}]
})";

TEST_F(ChestPrizesTest, LeavingTheRoomLoadsTheLevelAndOpensTheGameplayPanel) {
    kelvane::UI* ui = BuildPanels();
    ui->Open(static_cast<int>(kelvane::EPanelType::Chest));
    BuildLevelStarter();
    // The saved level is set before the press, because leaving the room loads the level that the
    // profile names.
    Profile().SetLevel(4);
    engine::LogCapture log;
    // Goes through the Button component, which also checks that CloseChestsButton is connected to
    // it. The next test calls OnClick directly.
    Build(std::string(kCloseButton))->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(kelvane::LevelManager::Instance()->CurLevel(), 4);
    // The logged line shows that loading was really tried with index 4. No board exists there in
    // this set-up, and the gameplay panel must open all the same.
    EXPECT_EQ(log.Count("no start board at index 4"), 1);
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::GamePlayPanel));
}

TEST_F(ChestPrizesTest, LeavingTheRoomWithoutALevelStarterOnlyOpensTheGameplayPanel) {
    kelvane::UI* ui = BuildPanels();
    ui->Open(static_cast<int>(kelvane::EPanelType::Chest));
    Build(std::string(kCloseButton))->GetComponent<kelvane::CloseChestsButton>()->OnClick();
    EXPECT_EQ(ui->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::GamePlayPanel));
    // Leaving must not create a level manager as a side effect, so the lookup still gives null
    // after the click.
    EXPECT_EQ(kelvane::LevelManager::TryInstance(), nullptr);
}

}  // namespace
