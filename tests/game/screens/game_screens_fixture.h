#pragma once
// A game test over the menus' fixture content (tests/fixtures/menus), with the simulated
// ad network on the virtual clock as the game's network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ads/simulated_ad_network.h"
#include "engine/anim/anim_asset_files.h"
#include "engine/content/content_error.h"
#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "game/ads/ad_network_provider.h"
#include "game/ads/advertising.h"
#include "tests/support/game_fixture.h"

namespace game_screens_testing {

class ScreensTest : public testing_support::GameTest {
protected:
    std::shared_ptr<engine::SimulatedAdNetwork> net;

    void SetUp() override {
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(getenv("KELVANE_TEST_LOG") != nullptr);
        Install();
    }
    void TearDown() override {
        // The world goes first: the service leaves the network before the network goes.
        GameTest::TearDown();
        net.reset();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }
    /// As GameTest::Relaunch, with the content, the backends and a fresh network again.
    void RelaunchGame() {
        Relaunch();
        net.reset();
        Install();
    }
    void Install() {
        engine::ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/menus");
        engine::SceneFileLoader::Install();
        engine::AnimAssetFiles::Install();
        engine::Haptics::UseRecording();
        engine::SimulatedAdSettings settings;
        settings.clock = engine::WorkerClock::Virtual;
        net = std::make_shared<engine::SimulatedAdNetwork>(settings);
        net->AttachToFrameLoop();
        kelvane::AdNetworkProvider::Set(net);
    }

    /// Builds an object tree from a JSON node and places it in the scene.
    engine::SceneObject* Build(const nlohmann::json& doc) {
        engine::ContentError err;
        engine::SceneObject* obj = engine::TemplateLoader::BuildDocument(doc, "tests/screens.json", err);
        EXPECT_NE(obj, nullptr) << err.Text();
        if (obj) engine::SceneObject::EnterScene({obj});
        return obj;
    }
    /// A started ad service (one frame after it was built).
    kelvane::Advertising* StartService(int interstitialTimer = 30) {
        engine::SceneObject* obj = Build(
            {{"name", "Advertising"},
             {"components",
              {{{"type", "Advertising"},
                {"fields", {{"_adNetworkAppKeyAndroid", "android-key"},
                            {"_interstitialTimer", interstitialTimer}}}}}}});
        Frames(1);
        EXPECT_EQ(kelvane::Advertising::Instance(), obj ? obj->GetComponent<kelvane::Advertising>() : nullptr);
        return kelvane::Advertising::Instance();
    }
    /// Runs frames for the seconds of wall-clock time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs frames until every queued callback kind has been handled.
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
    /// Requests of the kind made of the network so far.
    int CountRequests(engine::AdRequestKind kind) const {
        int n = 0;
        for (const auto& r : net->Requests()) n += r.kind == kind ? 1 : 0;
        return n;
    }
};

}  // namespace game_screens_testing
