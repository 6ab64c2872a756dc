// The game as it starts, with its real content: the shipped build brings in none of the
// developer tools, and whatever developer-only object its scenes hold is off; the developer
// build brings the tools in over the game scene, shown.
#include "game/game_boot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/dev_mode_only.h"
#include "game/game_options.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class GameBootTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::App::SetStepCallback(nullptr);
        engine::AppLifecycle::Reset();
        EngineTest::TearDown();
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
    testing_support::TempFolder data;
};

/// What a look at the running game found.
struct Seen {
    bool gameScene = false;
    bool devCanvas = false;
    int marked = 0;
    int markedShown = 0;
};

TEST_F(GameBootTest, TheDeveloperToolsComeOnlyWithTheDeveloperBuild) {
    engine::Log::SetConsoleEnabled(getenv("KELVANE_TEST_LOG") != nullptr);
    kelvane::GameOptions options;
    options.headless = true;
    options.dataDir = data.Path();
    engine::AppOptions app;
    app.headless = true;
    app.frames = 1200;
    Seen seen;
    long long gameSince = -1;
    // Looks a while after the game scene came in: the tools had frames to switch on or off.
    engine::App::SetStepCallback([&](long long step) {
        if (gameSince < 0) {
            if (engine::World::GetSceneByName("Game")) gameSince = step;
            return;
        }
        if (step != gameSince + 30) return;
        seen.gameScene = true;
        seen.devCanvas = engine::SceneObject::Find("DevCanvas") != nullptr;
        for (kelvane::DevModeOnly* m :
             engine::SceneObject::FindObjectsOfType<kelvane::DevModeOnly>(true)) {
            ++seen.marked;
            seen.markedShown += m->Owner().ActiveInHierarchy() ? 1 : 0;
        }
        engine::AppLifecycle::RequestQuit();
    });
    ASSERT_EQ(engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(options); }), 0);
    ASSERT_TRUE(seen.gameScene) << "the game scene never came in";

    if constexpr (kelvane::DevMode::On) {
        EXPECT_TRUE(seen.devCanvas);
        EXPECT_GE(seen.marked, 3);
        EXPECT_EQ(seen.markedShown, seen.marked);
    } else {
        EXPECT_FALSE(seen.devCanvas);
        EXPECT_EQ(seen.markedShown, 0);
    }
}

}  // namespace
