// The game as it starts, with its real content: the shipped build brings in none of the
// developer tools, and whatever developer-only object its scenes hold is off; the developer
// build brings the tools in over the game scene, shown.
#include "game/game_boot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/dev_mode_only.h"
#include "tests/support/game_run_fixture.h"

namespace {

using GameBootTest = testing_support::GameRunTest;

/// What a look at the running game found.
struct Seen {
    bool gameScene = false;
    bool devCanvas = false;
    int marked = 0;
    int markedShown = 0;
};

TEST_F(GameBootTest, TheDeveloperToolsComeOnlyWithTheDeveloperBuild) {
    Seen seen;
    long long gameSince = -1;
    // Looks a while after the game scene came in: the tools had frames to switch on or off.
    const int code = RunGame(1200, [&](long long step) {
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
    ASSERT_EQ(code, 0);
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
