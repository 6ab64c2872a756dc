// A store-sized canvas: three pages of twelve tiles (rounded backdrop, icon, price label,
// button) in a masked scroll view. Measures drawing it, testing a touch against it, and the
// layout pass the event system runs before each touch.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

using namespace engine;

namespace {

// Creates an object under the parent's transform and returns its RectTransform, through which the
// caller places it and, by Owner(), adds the other components.
RectTransform* Child(const std::string& name, Component& parent) {
    auto* o = SceneObject::Create(name, &parent.GetTransform());
    return o->AddComponent<RectTransform>();
}

void BuildStore() {
    World::Reset();
    // Keeps the engine's log lines out of the benchmark's console report.
    Log::SetConsoleEnabled(false);
    RenderSystem::InitOffscreen(540, 960);
    auto* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* view = Child("View", *canvas);
    view->Set({0, 0.2f}, {1, 0.8f}, {0.5f, 0.5f}, {}, {});
    view->Owner().AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.2f, 1});
    view->Owner().AddComponent<Mask>();
    auto* scroll = view->Owner().AddComponent<ScrollRect>();
    RectTransform* content = Child("Content", *view);
    // 3240 is three pages of 1080, the cell width set below; a change to the page count or the
    // cell width must change it too.
    content->Set({0, 0}, {0, 1}, {0, 0.5f}, {}, {3240, 0});
    scroll->SetContent(content);
    auto* pages = content->Owner().AddComponent<GridLayoutGroup>();
    pages->SetCellSize({1080, 1152});
    // A single row puts the three pages side by side.
    pages->SetConstraint(EGridConstraint::FixedRowCount);
    pages->SetConstraintCount(1);
    for (int p = 0; p < 3; ++p) {
        RectTransform* page = Child("Page", *content);
        auto* grid = page->Owner().AddComponent<GridLayoutGroup>();
        // Three columns take 3 * 320 + 2 * 20 = 1000 of the page's 1080 width, and twelve tiles
        // make four rows of 4 * 260 + 3 * 20 = 1100 within its 1152 height.
        grid->SetCellSize({320, 260});
        grid->SetSpacing({20, 20});
        grid->SetConstraint(EGridConstraint::FixedColumnCount);
        grid->SetConstraintCount(3);
        grid->SetChildAlignment(EAlignment::MiddleCenter);
        // Each tile is three objects (tile, icon, price), so the three pages hold 36 tiles and 108
        // such objects.
        for (int t = 0; t < 12; ++t) {
            RectTransform* tile = Child("Tile", *page);
            auto* back = tile->Owner().AddComponent<Image>();
            back->SetShape(EImageShape::RoundedRect);
            back->SetCornerRadius(24);
            tile->Owner().AddComponent<Button>();
            RectTransform* icon = Child("Icon", *tile);
            icon->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {140, 140});
            icon->Owner().AddComponent<Image>()->SetShape(EImageShape::Circle);
            RectTransform* price = Child("Price", *tile);
            price->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60});
            auto* label = price->Owner().AddComponent<Label>();
            // The text depends on the tile and not on the page, so the store has 36 labels but
            // only twelve different strings, from 100 to 1200.
            label->SetText(std::to_string(100 * (t + 1)) + " монет");
            label->SetFontSize(40);
        }
    }
    RenderSystem::RenderFrame();  // warm the text textures
}

// Only the frames are timed; building the store and the warm-up frame happen before the loop.
void BM_UIDrawStore(benchmark::State& state) {
    BuildStore();
    for (auto _ : state) RenderSystem::RenderFrame();
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_UIDrawStore)->Unit(benchmark::kMicrosecond);

void BM_UIRaycastStore(benchmark::State& state) {
    BuildStore();
    // Brings the layout up to date first, so the loop measures the hit test alone.
    Canvas::ForceUpdateCanvases();
    // The point is the centre of the 540 x 960 target. DoNotOptimize keeps the compiler from
    // dropping a call whose result is not used.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({270, 480}));
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_UIRaycastStore)->Unit(benchmark::kMicrosecond);

void BM_UILayoutPassStore(benchmark::State& state) {
    BuildStore();
    // Nothing changes between turns, so this is the cost of a pass over a layout that already
    // stands.
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_UILayoutPassStore)->Unit(benchmark::kMicrosecond);

}  // namespace
