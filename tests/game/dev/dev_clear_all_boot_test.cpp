// Clearing all data from the running game, as a tester does: the real start-up, the real
// content with its developer overlay, the button pressed, and the app's own shutdown.
#include "game/foundation/dev_mode.h"
#if KELVANE_DEV_MODE

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/content/object_path.h"
#include "engine/core/scene_object.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/dev/dev_button.h"
#include "game/dev/dev_settings_panel.h"
#include "game/foundation/profile_data.h"
#include "tests/support/game_run_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using DevClearAllBoot = testing_support::GameRunTest;

TEST_F(DevClearAllBoot, TheNextStartFindsOnlyTheDefaultProfileRecord) {
    // A player well into the game.
    ASSERT_TRUE(engine::PrefsStore::Open(data.Path()));
    engine::PrefsStore::SetInt("PrivacyPolicy", 1);
    engine::PrefsStore::SetInt("SoftCurrency", 450);
    engine::PrefsStore::SetInt("ChestKeys", 2);
    engine::PrefsStore::SetInt("AppLaunches", 9);
    engine::PrefsStore::SetString(
        "Kelvane_ProfileData",
        R"({"m_version":1,"_keysGotLevelList":[3,4],"_level":6,"_stage":0,"_levelManagerSelection":1,)"
        R"("_stageWithKey":0,"_themeData":{"_themeColorIndex":1,"_themeIndex":0,"_isBonus":false},"_firstRun":false})");
    engine::PrefsStore::Close();

    long long pressedAt = -1;
    const int code = RunGame(1200, [&](long long step) {
        if (pressedAt >= 0) return;
        auto* dev = engine::SceneObject::FindObjectOfType<kelvane::DevButton>();
        if (!dev) return;  // the game scene is not in yet
        kelvane::DevSettingsPanel* panel = dev->OnClick();
        ASSERT_NE(panel, nullptr);
        engine::SceneObject* clear = engine::ObjectPath::Resolve(panel->Owner(), "Window/ClearAll/Clear");
        ASSERT_NE(clear, nullptr);
        clear->GetComponent<engine::Button>()->Press();
        pressedAt = step;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GE(pressedAt, 0) << "the developer button never showed";
    EXPECT_LE(engine::App::FramesRun(), pressedAt + 2);  // the app quit by itself

    kelvane::ProfileData fresh;
    const nlohmann::json disk =
        nlohmann::json::parse(testing_support::TempFolder::ReadFile(data.File("prefs.json")));
    EXPECT_EQ(disk, nlohmann::json({{"Kelvane_ProfileData", engine::JsonRecord::ToJson(fresh)}}));
}

}  // namespace

#endif  // KELVANE_DEV_MODE
