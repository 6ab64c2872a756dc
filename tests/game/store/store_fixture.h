#pragma once
// A store under test: the fixture content of tests/fixtures/store on a portrait canvas of
// 1080 x 1920 (one canvas unit per pixel), fresh preferences, recorded haptics, scripted
// touches through the event system, and the simulated ad network on the virtual clock.
//
// The fixture catalogue (assets/test/pages) has four pages:
//   0 "Coins":  coin_a 100, coin_b 200, free_a (unlocked), gift_a (coins cannot buy it),
//               video_a (3 videos, price 300), coin_c 500
//   1 "Coins":  coin_d 150, coin_e 150
//   2 "Videos": video_b (2 videos, authored unlocked), gift_b (coins cannot buy it)
//   3 "Plain":  free_b (unlocked)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/scene_object.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/saves.h"
#include "game/store/i_item_settings.h"
#include "game/store/i_store_item.h"
#include "game/store/open_store_item_button.h"
#include "game/store/store_controller.h"
#include "game/store/store_scroll_snap.h"
#include "tests/game/ads/advertising_fixture.h"
#include "tests/support/temp_folder.h"

namespace store_test {

class StoreTest : public ads_testing::AdvertisingTest {
protected:
    void SetUp() override {
        engine::RenderSystem::Shutdown();
        AdvertisingTest::SetUp();
        ASSERT_FALSE(_data.Path().empty());
        engine::DataFolder::SetOverride(_data.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(_data.Path()));
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/store");
        haptics = &engine::Haptics::UseRecording();
        InstallInputHook();
    }
    void TearDown() override {
        AdvertisingTest::TearDown();
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
        engine::Haptics::SetBackend(nullptr);
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
    }

    /// Opens the fixture store (built at once, as a store panel opening).
    void OpenStore() {
        engine::SceneObject* proto = engine::ResourceStore::Load("templates/test/store");
        ASSERT_NE(proto, nullptr);
        canvas = engine::Instantiate(proto);
        ASSERT_NE(canvas, nullptr);
        store = canvas->GetTransform().Find("Store")
                    ? &canvas->GetTransform().Find("Store")->Owner()
                    : nullptr;
        ASSERT_NE(store, nullptr);
        controller = store->GetComponent<kelvane::StoreController>();
        scroll = Object("ScrollView")->GetComponent<kelvane::StoreScrollSnap>();
        coinButton = Object("CoinButton")->GetComponent<kelvane::OpenStoreItemButton>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(coinButton, nullptr);
    }
    /// Closes the store as its panel hides, and runs the frame that removes its pages.
    void CloseStore() {
        store->SetActive(false);
        Frames(1);
    }
    void ReopenStore() { store->SetActive(true); }

    /// An object of the store by its path below the store's root ("CoinButton/Fx").
    engine::SceneObject* Object(const std::string& path) const {
        engine::Transform* t = store->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->Owner() : nullptr;
    }
    /// The tile of the item with the id; nullptr when there is none.
    kelvane::IStoreItem* Tile(const std::string& id) const {
        for (const auto& ref : controller->StoreItems())
            if (kelvane::IStoreItem* t = ref.Get(); t && t->Settings() && t->Settings()->Id() == id)
                return t;
        return nullptr;
    }
    /// A view of a tile by its child name ("Select", "Locked", "LockedVideo", "Highlight").
    static bool Shows(kelvane::IStoreItem* tile, const std::string& view) {
        engine::Transform* t = tile ? tile->GetTransform().Find(view) : nullptr;
        return t && t->Owner().ActiveSelf();
    }
    /// The screen rectangle of a UI object, after the canvases' layout has run.
    static engine::Rect ScreenRectOf(engine::Component& c) {
        engine::Canvas::ForceUpdateCanvases();
        return c.GetComponent<engine::RectTransform>()->ScreenRect();
    }
    /// A tap (down and up in one frame) at the centre of the rectangle.
    void Tap(const engine::Rect& r) {
        Touch(0, engine::EPointerPhase::Began, r.Center());
        Touch(0, engine::EPointerPhase::Ended, r.Center());
        Frames(1);
    }
    /// The content's horizontal position, canvas units.
    float ContentX() const {
        return Object("ScrollView/Content")
            ->GetComponent<engine::RectTransform>()
            ->AnchoredPosition()
            .x;
    }
    void SetContentX(float x) {
        auto* content = Object("ScrollView/Content")->GetComponent<engine::RectTransform>();
        content->SetAnchoredPosition({x, content->AnchoredPosition().y});
    }
    static int Coins() { return kelvane::Saves::SoftCurrency().Value(); }
    static void SetCoins(int coins) { kelvane::Saves::SoftCurrency().SetValue(coins); }

    /// Queues a touch for the next frame's input phase.
    void Touch(int finger, engine::EPointerPhase phase, engine::Vector2 screen) {
        _queued.push_back({finger, phase, screen});
    }
    /// A finger that goes down at `from`, moves `dx` pixels across in steps of at most
    /// `step` pixels, one step per frame, and lifts.
    void Drag(engine::Vector2 from, float dx, float step) {
        Touch(0, engine::EPointerPhase::Began, from);
        Frames(1);
        float moved = 0.0f;
        while (std::fabs(moved) < std::fabs(dx)) {
            const float left = std::fabs(dx) - std::fabs(moved);
            moved += (dx < 0.0f ? -1.0f : 1.0f) * std::min(step, left);
            Touch(0, engine::EPointerPhase::Moved, {from.x + moved, from.y});
            Frames(1);
        }
        Touch(0, engine::EPointerPhase::Ended, {from.x + dx, from.y});
        Frames(1);
    }
    /// Runs frames until the snap animation ends.
    void Settle() {
        for (int i = 0; i < 120 && scroll->IsLerping(); ++i) Frames(1);
    }

    engine::RecordingHaptics* haptics = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* store = nullptr;
    kelvane::StoreController* controller = nullptr;
    kelvane::StoreScrollSnap* scroll = nullptr;
    kelvane::OpenStoreItemButton* coinButton = nullptr;

private:
    void InstallInputHook() {
        engine::World::AddHook(engine::FramePhase::Input, [this](float) {
            std::vector<QueuedTouch> touches;
            touches.swap(_queued);
            for (const QueuedTouch& t : touches)
                engine::EventSystem::ProcessPointer(t.finger, t.phase, t.position);
        });
    }
    struct QueuedTouch {
        int finger;
        engine::EPointerPhase phase;
        engine::Vector2 position;
    };
    std::vector<QueuedTouch> _queued;
    testing_support::TempFolder _data;
};

}  // namespace store_test
