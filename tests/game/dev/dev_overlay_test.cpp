// The developer overlay joins the scenes that have one, and a broken one never costs the
// game its scene.
#include "tests/game/dev/dev_fixture.h"
#if KELVANE_DEV_MODE

#include <set>

#include "game/dev/dev_gameplay_panel.h"
#include "game/dev/dev_hide_buttons.h"
#include "game/dev/dev_stage_item.h"
#include "game/dev/dev_stage_selection_panel.h"
#include "game/dev/fps_counter.h"
#include "game/foundation/dev_mode_only.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace devtest {
namespace {

using engine::SceneObject;

TEST_F(DevTest, TheOverlayJoinsTheGameSceneAndShowsItsTools) {
    engine::LogCapture log;
    LoadGame();
    engine::Scene* game = engine::World::GetSceneByName("Game");
    ASSERT_NE(game, nullptr);
    SceneObject& overlay = At("DevCanvas");
    EXPECT_EQ(overlay.GetScene(), game);
    for (const char* path : {"DevCanvas/DevButton", "DevCanvas/DevGameplay", "DevCanvas/Fps"}) {
        EXPECT_TRUE(At(path).ActiveInHierarchy()) << path;
        EXPECT_NE(At(path).GetComponent<kelvane::DevModeOnly>(), nullptr) << path;
    }
    // The log waits for its switch; the hide button is never hidden itself.
    EXPECT_FALSE(At("DevCanvas/LogHolder/DevLog").ActiveSelf());
    EXPECT_EQ(At("DevCanvas/DevHide").GetComponent<kelvane::DevModeOnly>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Unloading the scene takes the overlay with it.
    const engine::Ref<SceneObject> held(&overlay);
    engine::World::UnloadSceneAsync("Game");
    Frames(1);
    EXPECT_FALSE(held);
}

TEST_F(DevTest, ASceneWithoutAnOverlayLoadsAsItIs) {
    LoadGame("Place");
    EXPECT_NE(SceneObject::Find("LevelPlace"), nullptr);
    EXPECT_TRUE(SceneObject::FindObjectsOfType<kelvane::DevModeOnly>(true).empty());
}

TEST_F(DevTest, ABrokenOverlayIsLoggedAndLeavesItsScenePlaying) {
    testing_support::TempFolder::WriteFile(content.File("scenes/DevPlace.json"),
                                           R"([{"name": "Tools", "components": [{"type": "NoSuchTool"}]}])");
    engine::LogCapture log;
    ASSERT_NE(engine::World::LoadScene("Place"), nullptr);
    EXPECT_NE(SceneObject::Find("LevelPlace"), nullptr);
    EXPECT_EQ(SceneObject::Find("Tools"), nullptr);
    EXPECT_TRUE(log.Contains("the developer panels of scene 'Place' did not load"));
}

TEST_F(DevTest, TheShippedOverlayFitsTheShippedGameWithoutAnError) {
    // The real content: the overlay over the real game scene, its panels opened once.
    engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
    engine::LogCapture log;
    LoadGame();
    Frames(1);
    ASSERT_NE(OpenSettings(), nullptr);
    kelvane::DevStageSelectionPanel* list =
        At("DevCanvas/DevGameplay").GetComponent<kelvane::DevGameplayPanel>()->OpenStageSelection();
    ASSERT_NE(list, nullptr);
    // The board list holds every start, main and bonus board file of the content, once.
    std::multiset<std::string> rows, files;
    for (const auto& item : list->Items()) rows.insert(item->StageName());
    for (const char* pool : {"start", "main", "bonus"})
        for (const auto& f : std::filesystem::directory_iterator(
                 std::filesystem::path(KELVANE_CONTENT_DIR) / "templates/boards" / pool))
            files.insert(f.path().stem().string());
    EXPECT_EQ(rows, files);
    EXPECT_GE(files.size(), 33u);  // six start, twenty-four main and three bonus boards at least
    Frames(3);
    // The chest room button reaches the shipped chest room.
    kelvane::DevSettingsPanel* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    Press(Below(settings->Owner(), "Window/Boards/Chest"));
    Frames(3);
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), static_cast<int>(kelvane::EPanelType::Chest));
    std::string errors;
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Error) errors += l.text + "\n";
    EXPECT_EQ(errors, "");
    EXPECT_NE(At("DevCanvas/Fps").GetComponent<engine::Label>()->Text(), "");
}

}  // namespace
}  // namespace devtest

#endif  // KELVANE_DEV_MODE
