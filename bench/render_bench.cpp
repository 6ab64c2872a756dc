// Drawing a frame of 500 shapes through the render pass, against the least a program
// can do with SDL for the same triangles: one SDL_RenderGeometry call.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/affine2.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"

using namespace engine;

namespace {

// Both benchmarks draw at this size, so the two times that are divided cover the same number of
// pixels.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kShapes = 500;

// The benchmark library may call a function several times while it settles on an iteration count.
// Each call overwrites the value, so the last one stays; zero means the benchmark has not run.
double g_passSeconds = 0.0;  // per frame, measured by each benchmark itself
double g_sdlSeconds = 0.0;

// A board's worth of shapes of every kind, at fixed random places.
void BuildScene() {
    World::Reset();
    // The fixed seed gives both benchmarks the same scene. Cases 0 and 1 below draw one more
    // number than the others, so adding or moving a Random call changes the shapes that come after
    // it.
    Random::InitState(12345);
    auto* cam = SceneObject::Create("cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(5.0f);
    for (int i = 0; i < kShapes; ++i) {
        auto* o = SceneObject::Create("shape");
        o->GetTransform().SetPosition({Random::Range(-2.6f, 2.6f), Random::Range(-4.8f, 4.8f)});
        o->GetTransform().SetRotation(Random::Range(0.0f, 360.0f));
        auto* s = o->AddComponent<ShapeRenderer>();
        s->SetColor({Random::Value(), Random::Value(), Random::Value(), 1.0f});
        // A few integer orders shared by 500 shapes leave many ties, which is why the flat copy
        // below is sorted with a stable sort.
        s->SetSortingOrder(Random::Range(0, 4));
        // 500 is 83 * 6 + 2, so circles and boxes come 84 times and the other four kinds 83 times.
        switch (i % 6) {
            case 0:
                s->SetShape(EShape::Circle);
                s->SetRadius(Random::Range(0.05f, 0.25f));
                break;
            case 1:
                s->SetShape(EShape::Box);
                s->SetSize({Random::Range(0.1f, 0.6f), 0.15f});
                break;
            case 2:
                s->SetShape(EShape::RoundedBox);
                s->SetSize({0.5f, 0.3f});
                s->SetCornerRadius(0.08f);
                break;
            case 3:
                s->SetShape(EShape::Capsule);
                s->SetSize({0.6f, 0.2f});
                break;
            case 4:
                s->SetShape(EShape::Polygon);
                // An L-shaped outline whose corner at (0.2, 0.2) turns inward, which puts a
                // concave shape into the mix.
                s->SetPoints(
                    {{0, 0}, {0.4f, 0}, {0.4f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.4f}, {0, 0.4f}});
                break;
            default:
                s->SetShape(EShape::Line);
                s->SetPoints({{-0.3f, 0}, {0, 0.2f}, {0.3f, 0}});
                s->SetLineWidth(0.05f);
                break;
        }
    }
}

void BM_RenderPass500Shapes(benchmark::State& state) {
    RenderSystem::InitOffscreen(kWidth, kHeight);
    BuildScene();
    RenderSystem::RenderFrame();  // warm: geometry built, lists grown
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) RenderSystem::RenderFrame();
    auto t1 = std::chrono::steady_clock::now();
    // Mean seconds per frame. The warm-up frame lies before t0 and is not counted.
    g_passSeconds =
        std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
    // Read before Shutdown, while the renderer is still there to be asked.
    state.counters["draw_calls"] = RenderSystem::GetRenderer()->DrawCalls();
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_RenderPass500Shapes)->Unit(benchmark::kMicrosecond);

// The engine builds the scene only to have its triangles copied into flat arrays. It is shut down
// before SDL is set up, and the timed frame calls nothing but SDL.
void BM_PlainSdlSameTriangles(benchmark::State& state) {
    // The very triangles the pass sends, made once, in the pass's drawing order.
    RenderSystem::InitOffscreen(kWidth, kHeight);
    BuildScene();
    Camera* cam = Camera::Main();
    const Affine2 view = cam->WorldToPixel();
    std::vector<ShapeRenderer*> shapes = SceneObject::FindObjectsOfType<ShapeRenderer>();
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](auto* a, auto* b) { return RendererComponent::DrawsBefore(*a, *b); });
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (ShapeRenderer* s : shapes) {
        const Mesh& m = s->FillMesh();
        // Read right to left: a mesh point goes from the shape's own space to the world, then to
        // pixels.
        const Affine2 toPixel = view * Affine2::FromTransform(s->GetTransform());
        const Color32 c = Color32::From(s->GetColor());
        // Mesh indices count from 0 within their own shape. With 30 vertices already stored, a
        // shape's index 2 becomes 32 in the joint list.
        const int base = static_cast<int>(vertices.size());
        for (Vector2 p : m.positions) {
            Vector2 q = toPixel.Apply(p);
            vertices.push_back({{q.x, q.y}, {c.r, c.g, c.b, c.a}, {0, 0}});
        }
        for (int i : m.indices) indices.push_back(base + i);
    }
    RenderSystem::Shutdown();
    World::Reset();

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws into the surface's pixels, so at the end it is destroyed before the
    // surface.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto frame = [&] {
        SDL_SetRenderDrawColor(sdl, 26, 26, 31, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        // SDL may only queue draw commands; the flush makes the drawing itself fall inside the
        // timed frame.
        SDL_RenderFlush(sdl);
    };
    // One untimed frame first, as the render pass gets, so first-use costs stay out of the
    // measurement.
    frame();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    auto t1 = std::chrono::steady_clock::now();
    g_sdlSeconds =
        std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PlainSdlSameTriangles)->Unit(benchmark::kMicrosecond);

void PrintDrawRatio() {
    // A run filtered to one benchmark leaves the other value at zero; then nothing is printed and
    // nothing is divided by zero.
    if (g_passSeconds > 0.0 && g_sdlSeconds > 0.0)
        kelvane_bench::PrintRatio("draw-vs-sdl", g_passSeconds / g_sdlSeconds);
}
// The variable exists for its initialiser, which registers the printer during static
// initialisation.
[[maybe_unused]] const bool kRatio = kelvane_bench::RegisterRatioPrinter(PrintDrawRatio, "draw-vs-sdl");

}  // namespace
