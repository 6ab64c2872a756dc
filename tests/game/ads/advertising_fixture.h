#pragma once
// A started-on-demand advertising service over a simulated network on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/content/content_error.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/ads/ad_network_provider.h"
#include "game/ads/advertising.h"
#include "tests/support/engine_fixture.h"

namespace ads_testing {

struct ServiceFields {
    int interstitialTimer = 30;
    bool debug = false;
    std::string androidKey = "android-key-0001";
    std::string iosKey = "ios-key-0002";
};

class AdvertisingTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<engine::SimulatedAdNetwork> net;
    std::thread::id mainThread = std::this_thread::get_id();

    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        UseNetwork({});
    }
    void TearDown() override {
        // The world goes first: the service leaves the network before the network goes.
        EngineTest::TearDown();
        net.reset();
        engine::Log::SetConsoleEnabled(true);
    }

    /// A fresh network on the virtual clock, synced with the frames, as the game's network.
    void UseNetwork(engine::SimulatedAdSettings settings) {
        settings.clock = engine::WorkerClock::Virtual;
        net = std::make_shared<engine::SimulatedAdNetwork>(settings);
        net->AttachToFrameLoop();
        kelvane::AdNetworkProvider::Set(net);
    }
    void ChangeSettings(void (*change)(engine::SimulatedAdSettings&)) {
        engine::SimulatedAdSettings s = net->Settings();
        change(s);
        net->SetSettings(s);
    }

    /// A service object built from a template with its authored fields, as the loading
    /// scene holds it: inactive until activated (at once when asked).
    kelvane::Advertising* AddService(const ServiceFields& f = {}, bool active = true) {
        nlohmann::json doc = {{"name", "Advertising"},
                              {"active", false},
                              {"components",
                               {{{"type", "Advertising"},
                                 {"fields",
                                  {{"_adNetworkAppKeyIos", f.iosKey},
                                   {"_adNetworkAppKeyAndroid", f.androidKey},
                                   {"_interstitialTimer", f.interstitialTimer},
                                   {"_debug", f.debug}}}}}}};
        engine::ContentError err;
        engine::SceneObject* obj =
            engine::TemplateLoader::BuildDocument(doc, "tests/advertising.json", err);
        EXPECT_NE(obj, nullptr) << err.Text();
        if (!obj) return nullptr;
        engine::SceneObject::EnterScene({obj});
        obj->SetActive(active);
        return obj->GetComponent<kelvane::Advertising>();
    }
    /// A service that has started (one frame after activation).
    kelvane::Advertising* StartService(const ServiceFields& f = {}) {
        kelvane::Advertising* service = AddService(f);
        Frames(1);
        EXPECT_EQ(kelvane::Advertising::Instance(), service);
        return service;
    }
    /// Runs frames for the seconds of wall-clock time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs frames until every queued callback kind has been handled. Work the network
    /// was given since the last frame runs on its thread at once, so it is waited for
    /// before the queue is looked at.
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

/// Counts the runs of one reward callback and the threads they ran on.
struct RewardProbe {
    int runs = 0;
    std::vector<std::thread::id> threads;
    kelvane::Advertising::Callback Callback() {
        return [this] {
            ++runs;
            threads.push_back(std::this_thread::get_id());
        };
    }
    bool AllOn(std::thread::id id) const {
        for (auto t : threads)
            if (t != id) return false;
        return true;
    }
};

}  // namespace ads_testing
