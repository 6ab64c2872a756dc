/*
 * Runs the real "Game" scene in the test world and drives its store through the same button and
 * Back call a player's input would reach. SetUp installs the scene and animation loaders before it
 * loads the scene, then starts the game's managers and runs a frame; the test presses the active
 * "Store" object and compares the panel id that UI reports before and after Back. The three frames
 * after each step give the panel change time to finish.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_asset_files.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "game/foundation/main_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"
#include "game/store/store_controller.h"
#include "tests/support/game_fixture.h"

namespace {

// The shipped game scene: the menu's store button opens the store and closing it comes back.
class ShippedStore : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::SceneFileLoader::Install();
        engine::AnimAssetFiles::Install();
        engine::Haptics::UseRecording();
        ASSERT_NE(engine::World::LoadScene("Game"), nullptr);
        kelvane::MainManager::FirstInit();
        Frames(1);
    }
    void TearDown() override {
        engine::World::SendApplicationQuit();
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
    // Takes the first match in visiting order and skips objects hidden by themselves or by a
    // parent, so a hidden namesake is not returned. Gives nullptr when none is active.
    static engine::SceneObject* Active(const std::string& name) {
        engine::SceneObject* o = nullptr;
        engine::World::ForEachObject([&](engine::SceneObject& s) {
            if (!o && s.Name() == name && s.ActiveInHierarchy()) o = &s;
        });
        return o;
    }
};

TEST_F(ShippedStore, TheMenusStoreButtonOpensTheStoreWithItsPages) {
    engine::SceneObject* button = Active("Store");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Press();
    Frames(3);
    ASSERT_EQ(kelvane::UI::Instance()->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::Store));
    auto* store = engine::SceneObject::FindObjectOfType<kelvane::StoreController>();
    ASSERT_NE(store, nullptr);
    // Lower bounds, so pages and items can be added to the shipped catalogue without touching this
    // test.
    EXPECT_GE(store->Pages().size(), 3u);
    EXPECT_GE(store->StoreItems().size(), 18u);
    kelvane::UI::Instance()->Back();
    Frames(3);
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::MainPanel));
}

}  // namespace
