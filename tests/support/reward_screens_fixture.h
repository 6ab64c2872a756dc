#pragma once
// A game test over the reward screens' fixture content (tests/fixtures/win): the main and
// level manager templates, three locked skins (assets/skins/red, green, blue: prices 150,
// 300 and 600), chest templates (templates/chests/coins_50, coins_200, skin_red,
// skin_green, skin_blue, premium at 1000, demo at 5), recording haptics and the simulated
// ad network on the virtual clock as the game's network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/anim/anim_asset_files.h"
#include "engine/content/content_error.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "engine/render/screen.h"
#include "game/ads/ad_network_provider.h"
#include "game/ads/advertising.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/screens/ui.h"
#include "tests/support/game_fixture.h"

namespace testing_support {

class RewardScreensTest : public GameTest {
protected:
    std::shared_ptr<engine::SimulatedAdNetwork> net;
    engine::RecordingHaptics* haptics = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(getenv("KELVANE_TEST_LOG") != nullptr);
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/win");
        engine::AnimAssetFiles::Install();
        haptics = &engine::Haptics::UseRecording();
        engine::SimulatedAdSettings settings;
        settings.clock = engine::WorkerClock::Virtual;
        net = std::make_shared<engine::SimulatedAdNetwork>(settings);
        net->AttachToFrameLoop();
        kelvane::AdNetworkProvider::Set(net);
    }
    void TearDown() override {
        // The world goes first: the service leaves the network before the network goes.
        GameTest::TearDown();
        net.reset();
        engine::Haptics::SetBackend(nullptr);
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }

    /// Builds an object tree from JSON and puts it into play (awake), at the scene's root.
    engine::SceneObject* Build(const nlohmann::json& doc) {
        engine::ContentError err;
        engine::SceneObject* obj =
            engine::TemplateLoader::BuildDocument(doc, "tests/win.json", err);
        EXPECT_NE(obj, nullptr) << err.Text();
        if (obj) engine::SceneObject::EnterScene({obj});
        return obj;
    }
    /// As Build, from JSON text.
    engine::SceneObject* Build(const std::string& text) {
        return Build(nlohmann::json::parse(text));
    }

    /// A canvas with the panel manager and plain canvas panels for the main menu (shown),
    /// the gameplay panel, the chest room and the win screen, named after their ids.
    kelvane::UI* BuildPanels() {
        nlohmann::json panels = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{
                 {"Main", 1}, {"Game", 2}, {"Chest", 4}, {"Win", 6}}) {
            panels.push_back(
                {{"name", name},
                 {"active", id == 1},
                 {"components",
                  {{{"type", "RectTransform"}}, {{"type", "Panel"}, {"fields", {{"_id", id}}}}}}});
            refs.push_back(name);
        }
        Build(nlohmann::json{
            {"name", "Canvas"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Canvas"}},
              {{"type", "UI"}, {"fields", {{"_initPanelId", 1}, {"_canvasPanels", refs}}}}}},
            {"children", panels}});
        return kelvane::UI::Instance();
    }
    /// A canvas whose panel manager opens the gameplay panel (a plain canvas panel) first
    /// and knows the shipped reward panels by their templates.
    kelvane::UI* BuildShippedPanels() {
        Build(nlohmann::json{
            {"name", "Canvas"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Canvas"}},
              {{"type", "UI"},
               {"fields",
                {{"_initPanelId", 2},
                 {"_canvasPanels", {"Game"}},
                 {"_templatePanels",
                  {"templates/screens/win_panel", "templates/screens/chest_panel"}}}}}}},
            {"children",
             {{{"name", "Game"},
               {"components",
                {{{"type", "RectTransform"}}, {{"type", "Panel"}, {"fields", {{"_id", 2}}}}}}}}}});
        return kelvane::UI::Instance();
    }
    /// A level starter (and with it the level manager, whose pools are empty) in the scene.
    void BuildLevelStarter() {
        Build(
            nlohmann::json{{"name", "LevelStarter"}, {"components", {{{"type", "LevelStarter"}}}}});
        Frames(1);  // it loads the profile's level as the scene starts
    }

    /// The profile record (the main manager is created on first use).
    static kelvane::ProfileData& Profile() {
        return kelvane::MainManager::Instance()->GetProfile().Data();
    }

    /// A started ad service (one frame after it was built).
    kelvane::Advertising* StartService() {
        Build(nlohmann::json{
            {"name", "Advertising"},
            {"components",
             {{{"type", "Advertising"},
               {"fields",
                {{"_adNetworkAppKeyAndroid", "android-key"}, {"_interstitialTimer", 30}}}}}}});
        Frames(1);
        return kelvane::Advertising::Instance();
    }
    /// Runs frames for the seconds of game time (and of the virtual wall clock).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs frames until every queued ad callback has been handled.
    void Drain(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            net->WaitIdle();
            if (kelvane::Advertising::PendingCallbacks() == 0) break;
            Frames(1);
        }
        net->WaitIdle();
        ASSERT_EQ(kelvane::Advertising::PendingCallbacks(), 0u);
    }
    /// Runs frames until a rewarded video is available and the queue is empty.
    void WaitForVideo() {
        for (int i = 0; i < 600 && !net->IsRewardedVideoAvailable(); ++i) Frames(1);
        ASSERT_TRUE(net->IsRewardedVideoAvailable());
        Drain();
    }
    /// Watches the rewarded video now showing to its end (reward, then close).
    void WatchVideo() {
        Seconds(net->Settings().videoSeconds + 0.5);
        Drain();
    }
    /// Closes the video now showing before its end: no reward.
    void SkipVideo() {
        Seconds(1.0);
        net->PressClose();
        Drain();
    }
};

}  // namespace testing_support
