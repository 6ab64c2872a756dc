// Opening and closing the shipped store panel: four page copies and twenty-one skin tiles
// built from their templates, the scroller set up and the decorations shown, then taken
// down again (the frame that frees them included). Also one frame of the open store drawn
// offscreen, and a page snap animated to its end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/store/store_scroll_snap.h"

namespace {

/// A canvas holding the shipped store panel, over a scratch preferences store.
class StoreBench {
public:
    StoreBench() {
        engine::Log::SetConsoleEnabled(false);
        char dir[] = "/tmp/kelvane-store-bench-XXXXXX";
        if (::mkdtemp(dir)) _dir = dir;
        engine::DataFolder::SetOverride(_dir);
        engine::PrefsStore::Open(_dir);
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::WallClock::UseVirtual(63'900'000'000.0);
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        auto* canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        store = engine::InstantiateFromPath("templates/store/store_panel", &canvas->GetTransform());
    }
    ~StoreBench() {
        engine::World::Reset();
        engine::RenderSystem::Shutdown();
        engine::Statics::ResetAll();
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
        engine::WallClock::SetSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    static void Frame() {
        engine::WallClock::Advance(1.0 / 60.0);
        engine::World::Frame(1.0f / 60.0f);
    }
    engine::SceneObject* store = nullptr;

private:
    std::string _dir;
};

void BM_StoreOpenAndClose(benchmark::State& state) {
    StoreBench bench;
    bench.store->SetActive(false);
    StoreBench::Frame();
    for (auto _ : state) {
        bench.store->SetActive(true);
        bench.store->SetActive(false);
        StoreBench::Frame();
    }
}
BENCHMARK(BM_StoreOpenAndClose)->Unit(benchmark::kMicrosecond);

void BM_StoreFrameDrawn(benchmark::State& state) {
    StoreBench bench;
    engine::RenderSystem::InitOffscreen(540, 960);
    StoreBench::Frame();
    for (auto _ : state) StoreBench::Frame();
}
BENCHMARK(BM_StoreFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_StorePageSnap(benchmark::State& state) {
    StoreBench bench;
    auto* view = bench.store->GetTransform().Find("ScrollView");
    auto* snap = view ? view->Owner().GetComponent<kelvane::StoreScrollSnap>() : nullptr;
    if (!snap) {
        state.SkipWithError("no page scroller in the store panel");
        return;
    }
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 4;
        snap->SnapToIndex(page);
        while (snap->IsLerping()) StoreBench::Frame();
    }
}
BENCHMARK(BM_StorePageSnap)->Unit(benchmark::kMicrosecond);

}  // namespace
