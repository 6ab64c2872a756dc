#pragma once
// A game world for the developer panels (developer build only): the level fixtures (2
// start, 4 main and 3 bonus boards) in a game scene with a chest panel, joined by the
// shipped developer overlay, panels and skin catalogue (with the skins' looks) through the developer scene loader.
#include "game/foundation/dev_mode.h"
#if KELVANE_DEV_MODE

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app/app_lifecycle.h"
#include "engine/content/object_path.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/haptics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dev/dev_button.h"
#include "game/dev/dev_overlay.h"
#include "game/dev/dev_settings_panel.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/levels/level_manager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace devtest {

using Pool = kelvane::LevelManager::ELevelSelectionPool;

class DevTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(getenv("KELVANE_TEST_LOG") != nullptr);
        ComposeContent();
        engine::ResourceStore::SetContentRoot(content.Path());
        kelvane::DevOverlay::Install();
        engine::Haptics::UseRecording();
    }
    void TearDown() override {
        // Quit as the app does, so that no board hears of its ball torn down with it.
        engine::World::SendApplicationQuit();
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::AppLifecycle::Reset();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }
    /// Quits and starts again on the same data folder and content.
    void RelaunchGame() {
        engine::World::SendApplicationQuit();
        Relaunch();
        kelvane::DevOverlay::Install();
        engine::Haptics::UseRecording();
    }
    /// Starts the main manager, then loads the game scene with its overlay, in the order of
    /// the game's start (the manager is older than every object of the game scene); the
    /// level starter loads the profile's level in the first frame.
    void LoadGame(const std::string& scene = "Game") {
        kelvane::MainManager::FirstInit();
        ASSERT_NE(engine::World::LoadScene(scene), nullptr);
        Frames(1);
    }

    /// The object at a path of the loaded scenes ("DevCanvas/DevButton"); fails when none.
    static engine::SceneObject& At(const std::string& path) {
        std::vector<engine::SceneObject*> roots;
        for (engine::Scene* s : engine::World::LoadedScenes())
            for (engine::SceneObject* r : s->GetRootObjects()) roots.push_back(r);
        engine::SceneObject* o = engine::ObjectPath::ResolveAmong(roots, path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// The object at a path below root.
    static engine::SceneObject& Below(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* o = engine::ObjectPath::Resolve(root, path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// Clicks the button of the object as a finger would.
    static void Press(engine::SceneObject& o) {
        engine::Button* b = o.GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << o.Name();
        b->Press();
    }
    /// The text of the label on the object or its first child with one.
    static std::string TextOf(engine::SceneObject& o) {
        const engine::Label* l = o.GetComponentInChildren<engine::Label>(true);
        return l ? l->Text() : "<no label>";
    }
    /// Opens a developer settings panel with the overlay's DEV button; returns the new one.
    kelvane::DevSettingsPanel* OpenSettings() {
        const auto before = engine::SceneObject::FindObjectsOfType<kelvane::DevSettingsPanel>();
        Press(At("DevCanvas/DevButton"));
        for (auto* p : engine::SceneObject::FindObjectsOfType<kelvane::DevSettingsPanel>())
            if (std::find(before.begin(), before.end(), p) == before.end()) return p;
        ADD_FAILURE() << "the DEV button opened no settings panel";
        return nullptr;
    }

    static kelvane::LevelManager& Manager() { return *kelvane::LevelManager::Instance(); }
    static kelvane::ProfileData& Profile() { return kelvane::MainManager::Instance()->GetProfile().Data(); }
    /// The name of the current board's template ("" when none or a scene board).
    static std::string BoardName() {
        const kelvane::LevelManager* m = kelvane::LevelManager::TryInstance();
        if (!m || !m->CurrentTemplate()) return "";
        return m->CurrentTemplate().Prototype()->Name();
    }

    testing_support::TempFolder content;

private:
    void ComposeContent() {
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        const fs::path to(content.Path());
        const fs::path shipped(KELVANE_CONTENT_DIR);
        fs::copy(fs::path(KELVANE_FIXTURES_DIR) / "levels", to, options);
        fs::copy(fs::path(KELVANE_FIXTURES_DIR) / "dev", to, options);
        fs::create_directories(to / "assets");
        fs::copy(shipped / "templates/dev", to / "templates/dev", options);
        fs::copy(shipped / "assets/store", to / "assets/store", options);
        fs::copy(shipped / "templates/skins", to / "templates/skins", options);
        fs::copy(shipped / "scenes/DevGame.json", to / "scenes/DevGame.json", options);
    }
};

}  // namespace devtest

#endif  // KELVANE_DEV_MODE
