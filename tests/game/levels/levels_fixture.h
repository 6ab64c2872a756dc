#pragma once
// A game world over the level fixtures (tests/fixtures/levels): boards, pieces, themes,
// a LevelManager template with 2 start, 4 main and 3 bonus boards, and two scenes:
// "Place" (camera and level place) and "Game" (plus the theme controller and the starter).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "tests/support/game_fixture.h"

namespace levelstest {

using Pool = kelvane::LevelManager::ELevelSelectionPool;

class LevelsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/levels");
        engine::SceneFileLoader::Install();
        haptics = &engine::Haptics::UseRecording();
    }
    void TearDown() override {
        // Quit as the app does, so that no board hears of its ball torn down with it.
        engine::World::SendApplicationQuit();
        GameTest::TearDown();
        engine::Haptics::SetBackend(nullptr);
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }
    /// Quits and starts the game again on the same data folder.
    void RelaunchGame() {
        engine::World::SendApplicationQuit();
        Relaunch();
        engine::SceneFileLoader::Install();
        haptics = &engine::Haptics::UseRecording();
    }
    /// Loads a fixture scene ("Place" or "Game"); the main manager starts first, as at boot.
    void LoadScene(const std::string& name) {
        ASSERT_NE(engine::World::LoadScene(name), nullptr);
        kelvane::MainManager::FirstInit();
    }

    static kelvane::LevelManager& Manager() { return *kelvane::LevelManager::Instance(); }
    static kelvane::ProfileData& Profile() {
        return kelvane::MainManager::Instance()->GetProfile().Data();
    }
    /// The name of the current board's template ("" when none).
    static std::string BoardName() {
        const kelvane::LevelManager* m = kelvane::LevelManager::TryInstance();
        if (!m || !m->CurrentTemplate()) return "";
        return m->CurrentTemplate().Prototype()->Name();
    }
    static std::vector<std::string> Paths(
        const std::vector<engine::TemplateRef<kelvane::Level>>& l) {
        std::vector<std::string> out;
        for (const auto& t : l) out.push_back(t.path);
        return out;
    }
    /// Runs frames until the condition holds; false when maxFrames passed first.
    template <typename F>
    bool FramesUntil(F&& condition, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    engine::RecordingHaptics* haptics = nullptr;
};

}  // namespace levelstest
