/*
 * Plays the game scene of the shipped content end to end and checks the boards it lists. The
 * fixture boots the scene with recording haptics, keeps the level manager the scene brings up, and
 * drives play with a scripted finger. The first test goes through the interface: it presses
 * buttons by name, wins the first board with the finger and follows the panels to the second
 * board. The other test plays nothing; it walks the board templates and looks for the components
 * the level flow relies on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/basket.h"
#include "game/gameplay/key_spawner.h"
#include "game/gameplay/lever_controller.h"
#include "game/gameplay/object_spawner.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "tests/support/game_fixture.h"

namespace {

using kelvane::Level;
using kelvane::LevelManager;
using Pool = LevelManager::ELevelSelectionPool;

constexpr engine::Vector2 kScreenMiddle{540, 960};

// The game scene of the shipped content, started as at boot.
class ShippedGame : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::SceneFileLoader::Install();
        engine::Haptics::UseRecording();
        ASSERT_NE(engine::World::LoadScene("Game"), nullptr);
        kelvane::MainManager::FirstInit();
        Frames(1);
        manager = LevelManager::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // manager without a null check.
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        engine::World::SendApplicationQuit();
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
    // Searches the whole world for the first active object of that name and presses its button
    // directly, without a touch. Inactive objects are passed over, so a button on a hidden panel
    // counts as not found. The object must carry a Button.
    static void Press(const std::string& button) {
        engine::SceneObject* o = nullptr;
        engine::World::ForEachObject([&](engine::SceneObject& s) {
            if (!o && s.Name() == button && s.ActiveInHierarchy()) o = &s;
        });
        ASSERT_NE(o, nullptr) << button;
        o->GetComponent<engine::Button>()->Press();
    }
    static int Panel() { return kelvane::UI::Instance()->CurrentPanelId(); }
    // The menu's play button opens the gameplay panel once its buttons' exit animations end.
    void PressPlay() {
        Press("Play");
        // Gives up silently after 120 frames; the caller's own panel check is what reports a
        // timeout.
        for (int i = 0; i < 120 && Panel() != static_cast<int>(kelvane::EPanelType::GamePlayPanel); ++i)
            Frames(1);
    }
    // Releases the ball, then holds the finger once it has landed: the way the first board
    // is won. Returns the board's end: 1 won, 0 lost, -1 none yet.
    int PlayWithHold(int maxFrames = 900) {
        int end = -1;
        // The handler writes to a local variable by reference, so it must be unsubscribed before
        // this method returns.
        auto token = Level::OnLevelEnded.Subscribe([&](bool won) { end = won ? 1 : 0; });
        finger.Down(0, kScreenMiddle);
        Frames(1);
        finger.Up(0, kScreenMiddle);
        Frames(60);
        finger.Down(0, kScreenMiddle);
        // Stops as soon as the board has ended. If maxFrames pass first, the finger is still
        // lifted and -1 is returned.
        for (int i = 0; i < maxFrames && end < 0; ++i) Frames(1);
        finger.Up(0, kScreenMiddle);
        Frames(1);
        Level::OnLevelEnded.Unsubscribe(token);
        return end;
    }

    LevelManager* manager = nullptr;
    engine::ScriptedInput finger;
};

TEST_F(ShippedGame, PlayOpensTheBoardAndNextLevelGoesOn) {
    EXPECT_EQ(Panel(), static_cast<int>(kelvane::EPanelType::MainPanel));
    EXPECT_EQ(manager->CurLevel(), 0);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    PressPlay();
    EXPECT_EQ(Panel(), static_cast<int>(kelvane::EPanelType::GamePlayPanel));
    EXPECT_EQ(PlayWithHold(), 1);
    EXPECT_EQ(Panel(), static_cast<int>(kelvane::EPanelType::Win));
    // The win screen offers its way on once its show has played: next level, or play on.
    engine::SceneObject* next = nullptr;
    for (int i = 0; i < 600 && !next; ++i) {
        Frames(1);
        engine::World::ForEachObject([&](engine::SceneObject& o) {
            // Two names are accepted, but the object also needs a Button and a root called UI, so
            // a namesake elsewhere in the world is not taken.
            if (!next && o.ActiveInHierarchy() && (o.Name() == "Next" || o.Name() == "Play") &&
                o.GetComponent<engine::Button>() && o.GetTransform().Root().Owner().Name() == "UI")
                next = &o;
        });
    }
    ASSERT_NE(next, nullptr);
    next->GetComponent<engine::Button>()->Press();
    for (int i = 0; i < 120 && Panel() != static_cast<int>(kelvane::EPanelType::GamePlayPanel); ++i)
        Frames(1);
    EXPECT_EQ(Panel(), static_cast<int>(kelvane::EPanelType::GamePlayPanel));
    EXPECT_EQ(manager->CurLevel(), 1);
    EXPECT_EQ(manager->CurrentTemplate().path, manager->AllLevels()[1].path);
}

TEST_F(ShippedGame, EveryBoardCarriesWhatTheLevelFlowNeeds) {
    const int starts = manager->StartLevelsCount();
    ASSERT_GE(starts, 3);  // the tutorial levels
    ASSERT_GE(manager->MainLevelsCount(), 2);
    ASSERT_GE(manager->BonusLevelsCount(), 2);
    const auto all = manager->AllLevels();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::TemplateRef<Level>& t = all[i];
        Level* board = t.Get();
        ASSERT_NE(board, nullptr) << t.path;
        engine::SceneObject& root = board->Owner();
        EXPECT_NE(root.GetComponentInChildren<kelvane::ObjectSpawner>(true), nullptr) << t.path;
        EXPECT_NE(root.GetComponentInChildren<kelvane::Basket>(true), nullptr) << t.path;
        // The bonus boards are expected at the end of the list: of nine boards with three bonus
        // ones, indices 6 to 8 count as bonus.
        const bool bonus = i >= all.size() - static_cast<std::size_t>(manager->BonusLevelsCount());
        // Compares both ways: a bonus board with a key spawner fails just as another board without
        // one does.
        EXPECT_EQ(root.GetComponentInChildren<kelvane::KeySpawner>(true) != nullptr, !bonus)
            << t.path;
        // A lever is required only on start boards whose index is within the first tutorial part;
        // the other boards may or may not have one.
        if (static_cast<int>(i) < starts &&
            static_cast<int>(i) <= kelvane::GameConstants::TutorialPart1LevelTo) {
            EXPECT_NE(root.GetComponentInChildren<kelvane::LeverController>(true), nullptr)
                << t.path;
        }
    }
}

}  // namespace
