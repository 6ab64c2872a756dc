// The chest room as the game ships it: sound authored values, its templates, and a whole
// visit played through the panel manager with rewarded videos, without one error.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/chest/chest_coins_item.h"
#include "game/chest/chest_controller.h"
#include "game/chest/chest_skin_item.h"
#include "game/foundation/saves.h"
#include "game/screens/e_panel_type.h"
#include "game/store/skin_item_settings.h"
#include "tests/support/reward_screens_fixture.h"

namespace {

using kelvane::ChestController;
using kelvane::IChestItem;
using kelvane::Saves;

// Panels are opened and reported by plain int, hence the casts.
constexpr int kChest = static_cast<int>(kelvane::EPanelType::Chest);
constexpr int kGamePlay = static_cast<int>(kelvane::EPanelType::GamePlayPanel);

class ShippedChestPanel : public testing_support::RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        // Comes after the base set-up, so the game's own content is the root in force when the
        // test body loads its templates.
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
    }
    // Collects error lines only; lower levels do not fail a test. Comparing the text with an empty
    // string makes a failure print the messages themselves.
    std::string Errors() const {
        std::string out;
        for (const auto& l : log.Lines())
            if (l.level == engine::LogLevel::Error) out += l.text + "\n";
        return out;
    }
    // Needs room to be set, and a path that exists below it.
    engine::SceneObject& Child(const std::string& path) const {
        return room->Owner().GetTransform().Find(path)->Owner();
    }
    int UsableKeys() const {
        int n = 0;
        // The shipped children are named Key1 to Key3. A key counts only when its held look and
        // all its parents are active, so a hidden indicator adds nothing even if its On child is
        // switched on.
        for (int i = 1; i <= 3; ++i)
            n += Child("Keys/Key" + std::to_string(i) + "/On").ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    /// Touches closed chests, as the player would, until the keys of the batch are used.
    void UseKeys() {
        for (IChestItem* chest : room->ChestItems()) {
            // Counted again before each chest, because every opening uses up a key. Chests opened
            // in earlier batches are skipped, so a second batch goes on with those still locked.
            if (UsableKeys() == 0) break;
            if (chest->IsLocked()) chest->ChestObject().GetComponent<engine::Button>()->Press();
        }
    }

    // Created with the fixture, before SetUp runs, so errors logged during set-up are caught too.
    engine::LogCapture log;
    // Assigned by a test after the panel is opened; the helpers above cannot be used before that.
    ChestController* room = nullptr;
};

TEST_F(ShippedChestPanel, AuthoredValuesMakeARoomOfCoinAndSkinPrizes) {
    // Reads the template directly, without opening a panel.
    const auto* controller =
        engine::ResourceStore::LoadComponent<ChestController>("templates/screens/chest_panel");
    ASSERT_NE(controller, nullptr);
    // The message is evaluated only on failure, when the list has at least one entry, so front()
    // is never called on an empty list.
    EXPECT_TRUE(controller->Problems().empty()) << controller->Problems().front();
    // Returns a set, so ten coin chests count as one "coins". Both lists must therefore offer each
    // of the two kinds at least once.
    auto kinds = [](const std::vector<kelvane::ChestData>& list) {
        std::set<std::string> out;
        for (const auto& data : list) {
            const IChestItem* chest = data.Item().Get();
            EXPECT_NE(chest, nullptr) << data.Item().path;
            EXPECT_GT(data.Weight(), 0) << data.Item().path;
            if (dynamic_cast<const kelvane::ChestCoinsItem*>(chest)) out.insert("coins");
            if (dynamic_cast<const kelvane::ChestSkinItem*>(chest)) out.insert("skin");
            // A missing chest has already failed above, but the loop goes on to report the other
            // entries, so the pointer is guarded here.
            if (chest) {
                EXPECT_NE(chest->Sprite(), nullptr) << data.Item().path;
            }
        }
        return out;
    };
    EXPECT_EQ(kinds(controller->ChestsStandard()), (std::set<std::string>{"coins", "skin"}));
    EXPECT_EQ(kinds(controller->ChestsPremium()), (std::set<std::string>{"coins", "skin"}));
    // At least nine entries across both lists, as many as the chests laid out in a visit.
    EXPECT_GE(controller->ChestsStandard().size() + controller->ChestsPremium().size(), 9u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShippedChestPanel, AVisitPlaysThroughWithVideosAndLeavesForTheGame) {
    StartService();
    kelvane::UI* ui = BuildShippedPanels();
    ui->Open(kChest);
    room = engine::SceneObject::FindObjectOfType<ChestController>();
    ASSERT_NE(room, nullptr);
    Seconds(2.0);  // every chest revealed
    ASSERT_EQ(room->ChestItems().size(), 9u);
    EXPECT_TRUE(Child("Top/Best/Award").ActiveSelf());
    EXPECT_EQ(UsableKeys(), 3);

    // Read before the first chest is opened, as the base for the sum checked at the end.
    const int coinsBefore = Saves::SoftCurrency().Value();
    int batches = 1;
    // The limit of ten ends the loop if chests stop opening. Nine chests go 9, 6, 3, 0: passes one
    // and two buy keys and raise the counter to 3, and the third pass breaks out before raising it
    // again.
    for (; room->ClosedChests() > 0 && batches < 10; ++batches) {
        UseKeys();
        Seconds(0.8);
        if (room->ClosedChests() == 0) break;
        ASSERT_TRUE(Child("Bottom/AddKeys").ActiveSelf());
        // A press without a loaded video would be refused, so the wait has to come first.
        WaitForVideo();
        Child("Bottom/AddKeys").GetComponent<engine::Button>()->Press();
        WatchVideo();
        EXPECT_EQ(UsableKeys(), 3);
    }
    EXPECT_EQ(batches, 3);  // nine chests, three keys a batch
    EXPECT_EQ(room->ClosedChests(), 0);

    // For a coin chest Cost is the amount it pays out. Skin chests also have a Cost but pay no
    // coins, so they are left out; the exact match shows that nothing else added any.
    int coins = 0;
    for (IChestItem* chest : room->ChestItems())
        if (dynamic_cast<kelvane::ChestCoinsItem*>(chest)) coins += chest->Cost();
    EXPECT_EQ(Saves::SoftCurrency().Value(), coinsBefore + coins);
    for (IChestItem* chest : room->ChestItems()) {
        if (auto* skin = dynamic_cast<kelvane::ChestSkinItem*>(chest)) {
            EXPECT_FALSE(Saves::StoreItem(*skin->Skin()).IsLocked());
        }
    }

    ASSERT_TRUE(Child("Bottom/Next").ActiveInHierarchy());
    Child("Bottom/Next").GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    // The room is switched off, not destroyed, so the same pointer serves for the second visit.
    EXPECT_FALSE(room->Owner().ActiveSelf());

    // The next visit lays out a new room.
    ui->Open(kChest);
    Seconds(2.0);
    EXPECT_EQ(room->ChestItems().size(), 9u);
    // All nine are closed again, so nothing opened in the first visit carries over. Skins won
    // there are owned by now and no longer offered, yet the room must still fill nine places.
    EXPECT_EQ(room->ClosedChests(), 9);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShippedChestPanel, DecliningMoreKeysLeavesForTheGame) {
    // The ad service is not started here, so declining has to work without it.
    kelvane::UI* ui = BuildShippedPanels();
    ui->Open(kChest);
    room = engine::SceneObject::FindObjectOfType<ChestController>();
    Seconds(2.0);
    UseKeys();
    // The way out is held back at first: it is absent right after the last key is used and must be
    // there 3.2 s later.
    EXPECT_FALSE(Child("Bottom/NoThanks").ActiveSelf());
    Seconds(3.2);
    ASSERT_TRUE(Child("Bottom/NoThanks").ActiveInHierarchy());
    Child("Bottom/NoThanks").GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_EQ(ui->CurrentPanelId(), kGamePlay);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
