// Plays through the store without a window and saves what it shows as PNG files: the main
// menu with its store badge, the first two pages, a page half swiped, a random unlock in
// progress and done, a video skin after one watched video, and the chest page.
//
//   kelvane-store-pictures [--out build/shots] [--size 720x1280] [--icons]
//
// With --icons it first draws the store's own pictures from their templates into the
// content folder (the coin of the prices: templates/gameplay/coin -> sprites/store/coin.png).
// Every run is the same: the wall clock is virtual, the frame time fixed, the random
// generator seeded, the preferences kept in a scratch folder.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/content_path.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/advertising.h"
#include "game/foundation/saves.h"
#include "game/store/store_scroll_snap.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Touch {
    engine::EPointerPhase phase;
    engine::Vector2 at;
};
std::vector<Touch> g_touches;
std::string g_out = "build/shots";
bool g_ok = true;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::WallClock::Advance(kFrame);
        engine::World::Frame(kFrame);
    }
}
void Seconds(double s) {
    Frames(static_cast<int>(s * 60.0 + 0.5));
}

void Shot(const std::string& name) {
    const std::string path = g_out + "/store-" + name + ".png";
    if (engine::RenderSystem::SaveScreenshot(path))
        std::printf("%s\n", path.c_str());
    else
        g_ok = false;
}

engine::SceneObject* Find(const std::string& path) {
    engine::SceneObject* ui = engine::SceneObject::Find("UI");
    engine::Transform* t = ui ? ui->GetTransform().Find(path) : nullptr;
    if (!t) {
        engine::Log::Error("store pictures: no object \"" + path + "\"");
        g_ok = false;
    }
    return t ? &t->Owner() : nullptr;
}

engine::Vector2 CentreOf(engine::SceneObject* o) {
    engine::Canvas::ForceUpdateCanvases();
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect().Center() : engine::Vector2{};
}

void Tap(const std::string& path) {
    const engine::Vector2 at = CentreOf(Find(path));
    g_touches.push_back({engine::EPointerPhase::Began, at});
    g_touches.push_back({engine::EPointerPhase::Ended, at});
    Frames(1);
}

kelvane::StoreScrollSnap* Pages() {
    engine::SceneObject* view = Find("Store/ScrollView");
    return view ? view->GetComponent<kelvane::StoreScrollSnap>() : nullptr;
}

void SettlePages() {
    for (int i = 0; i < 60 && Pages() && Pages()->IsLerping(); ++i) Frames(1);
    Frames(2);
}

bool Run(int width, int height) {
    if (!engine::RenderSystem::InitOffscreen(width, height)) return false;
    engine::SceneFileLoader::Install();
    engine::World::AddHook(engine::FramePhase::Input, [](float) {
        std::vector<Touch> touches;
        touches.swap(g_touches);
        for (const Touch& t : touches) engine::EventSystem::ProcessPointer(0, t.phase, t.at);
    });
    kelvane::Saves::SoftCurrency().SetValue(1200);
    kelvane::Saves::SelectedStoreItem().SetValue("skin_classic");
    kelvane::Saves::VibrationSetting().SetValue(1);
    if (!engine::World::LoadScene("StoreShowcase")) return false;
    engine::RenderSystem::AttachToWorld();

    Frames(3);
    Shot("menu");

    Tap("Main/StoreButton");
    Frames(3);
    Shot("page1");

    // Half a page dragged to the left, slowly: both pages show.
    engine::SceneObject* view = Find("Store/ScrollView");
    const engine::Vector2 from = CentreOf(view) + engine::Vector2{width * 0.3f, 0.0f};
    g_touches.push_back({engine::EPointerPhase::Began, from});
    Frames(1);
    for (int i = 1; i <= 36; ++i) {
        g_touches.push_back(
            {engine::EPointerPhase::Moved, from - engine::Vector2{width * 0.5f * i / 36.0f, 0.0f}});
        Frames(1);
    }
    Shot("swipe");
    g_touches.push_back({engine::EPointerPhase::Ended, from - engine::Vector2{width * 0.5f, 0.0f}});
    Frames(1);
    SettlePages();
    Shot("page2");

    // Back to the first page for a random unlock among its affordable skins.
    Tap("Store/Left");
    SettlePages();
    Tap("Store/CoinButton");
    Seconds(0.75);
    Shot("unlock");
    Seconds(1.45);
    Shot("unlocked");
    Seconds(1.0);

    // The video page: one video watched on the first video skin.
    Tap("Store/Right");
    SettlePages();
    Tap("Store/Right");
    SettlePages();
    kelvane::Advertising* ads = kelvane::Advertising::Instance();
    for (int i = 0; i < 600 && ads && !ads->IsRewardedVideoAvailable(); ++i) Frames(1);
    Frames(5);
    Tap("Store/ScrollView/Content/VideosPage/SkinTile/LockedVideo/VideoButton");
    Seconds(7.0);
    Shot("video");

    Tap("Store/Right");
    SettlePages();
    Shot("page4");

    // Back on the main menu the badge is checked anew.
    Tap("Store/Close");
    Frames(3);
    Shot("menu-after");
    engine::World::DestroyAll();
    return g_ok;
}

// A template drawn alone on a clear background to a square picture of the content folder.
bool RenderIcon(const std::string& templatePath, const std::string& picture, float halfSize,
                int pixels) {
    const std::filesystem::path file = std::filesystem::path(engine::ContentPath::Root()) / picture;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!engine::RenderSystem::InitOffscreen(pixels, pixels)) return false;
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->Owner().SetTag("MainCamera");
    camera->SetOrthographicSize(halfSize);
    camera->SetBackgroundColor(engine::Color::Clear());
    if (!engine::InstantiateFromPath(templatePath)) return false;
    engine::World::Frame(kFrame);
    const bool ok = engine::RenderSystem::SaveScreenshot(file.string());
    if (ok) std::printf("%s\n", file.string().c_str());
    engine::World::DestroyAll();
    engine::World::Frame(kFrame);
    return ok;
}

bool ParseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 720, height = 1280;
    bool icons = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--icons") {
            icons = true;
        } else if (a == "--out" && i + 1 < argc) {
            g_out = argv[++i];
        } else if (a == "--size" && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR] [--size WxH] [--icons]\n", argv[0]);
            return 2;
        }
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::error_code ec;
    std::filesystem::create_directories(g_out, ec);
    // A scratch preferences store, so the player's own is never touched.
    char scratch[] = "/tmp/kelvane-store-XXXXXX";
    if (!::mkdtemp(scratch)) return 1;
    engine::DataFolder::SetOverride(scratch);
    engine::PrefsStore::Open(scratch);
    engine::WallClock::UseVirtual(63'900'000'000.0);
    engine::Random::InitState(11);
    engine::Haptics::UseRecording();

    bool ok =
        !icons || RenderIcon("templates/gameplay/coin", "sprites/store/coin.png", 0.135f, 128);
    ok = ok && Run(width, height);

    engine::RenderSystem::Shutdown();
    engine::PrefsStore::Close();
    std::filesystem::remove_all(scratch, ec);
    return ok ? 0 : 1;
}
