#pragma once
// The real game started in this process, headless, on a scratch data folder, for tests that
// look at the running game from the app's step callback.
#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/app/app.h"
#include "engine/app/app_lifecycle.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "game/game_boot.h"
#include "game/game_options.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class GameRunTest : public EngineTest {
protected:
    void TearDown() override {
        engine::App::SetStepCallback(nullptr);
        engine::AppLifecycle::Reset();
        EngineTest::TearDown();
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Haptics::SetBackend(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }

    /// Boots the game on `data` and runs at most `frames` frames, calling onStep with the
    /// step number after each; the app's exit code. The log goes to the console only with
    /// KELVANE_TEST_LOG set.
    int RunGame(long long frames, std::function<void(long long)> onStep) {
        engine::Log::SetConsoleEnabled(std::getenv("KELVANE_TEST_LOG") != nullptr);
        kelvane::GameOptions options;
        options.headless = true;
        options.dataDir = data.Path();
        engine::AppOptions app;
        app.headless = true;
        app.frames = frames;
        engine::App::SetStepCallback(std::move(onStep));
        return engine::App::Run(app, [&] { return kelvane::GameBoot::Boot(options); });
    }

    TempFolder data;
};

}  // namespace testing_support
