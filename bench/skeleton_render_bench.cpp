// Drawing skeletons, whose attachments are tessellated every frame, against ShapeRenderers
// of the same shapes at the same places, whose geometry is kept between frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/skeleton_renderer.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// 40 skeletons of 12 bones with one attachment each come to 480 attachments, drawn either by 40
// SkeletonRenderers or by one ShapeRenderer for each draw command.
constexpr int kSkeletons = 40;
constexpr int kBones = 12;

// Zero means the benchmark has not run; PrintSkeletonRatio relies on that.
double g_skeletonSeconds = 0.0;  // per frame, measured by each benchmark itself
double g_shapeSeconds = 0.0;

// A bent chain of bones with one attachment of each kind in turn.
std::shared_ptr<SkeletonData> Chain() {
    auto d = std::make_shared<SkeletonData>();
    d->name = "chain";
    // Holds the name of the bone made in the previous turn. It is empty for b0, then b1 names b0,
    // b2 names b1 and so on, so a parent is always listed before its child.
    std::string parent;
    for (int i = 0; i < kBones; ++i) {
        std::string name = std::string("b").append(std::to_string(i));
        d->bones.push_back({name, parent, 0.2f, {0.2f, 0}, 12.0f, {1, 1}});
        parent = name;
        AttachmentData a;
        a.name = "s";
        // Red rises with the bone, from 0.2 at b0 to 0.2 + 0.05 * 11 = 0.75 at b11.
        a.color = {0.2f + 0.05f * static_cast<float>(i), 0.6f, 0.3f, 1.0f};
        // Twelve bones over four kinds give three attachments of each kind per skeleton.
        switch (i % 4) {
            case 0:
                a.shape = "circle";
                a.radius = 0.08f;
                break;
            case 1:
                a.shape = "box";
                a.size = {0.18f, 0.06f};
                break;
            case 2:
                a.shape = "capsule";
                a.size = {0.2f, 0.07f};
                break;
            default:
                a.shape = "polygon";
                a.points = {{0, 0},         {0.1f, 0},     {0.1f, 0.05f},
                            {0.05f, 0.05f}, {0.05f, 0.1f}, {0, 0.1f}};
                break;
        }
        SlotData slot{name, name, Color::White(), "s", {a}};
        d->slots.push_back(slot);
    }
    return d;
}

// The skeletons, or ShapeRenderers standing where the skeletons' attachments would be.
void BuildScene(bool asShapes) {
    World::Reset();
    SceneObject::Create("cam")->AddComponent<Camera>()->SetOrthographicSize(5.0f);
    // One data object is handed to all the skeletons, so the chain is built once per scene.
    auto data = Chain();
    std::vector<SkeletonDrawCommand> cmds;
    for (int i = 0; i < kSkeletons; ++i) {
        auto* o = SceneObject::Create("skeleton");
        // Five columns and eight rows: skeleton 39 has column 4 and row 7, which puts it at x =
        // -2.4 + 4.8 = 2.4 and y = -4.5 + 7.7 = 3.2.
        o->GetTransform().SetPosition(
            {-2.4f + 1.2f * static_cast<float>(i % 5), -4.5f + 1.1f * static_cast<float>(i / 5)});
        auto* anim = o->AddComponent<SkeletonAnimation>();
        anim->SetSkeletonData(data);
        // In the shapes scene the animated object stays in the world but gets no renderer; it only
        // supplies the draw commands that are copied below.
        if (!asShapes) {
            o->AddComponent<SkeletonRenderer>();
            continue;
        }
        // The list is reused, so it is emptied to keep the previous skeleton's commands from being
        // turned into shapes again.
        cmds.clear();
        anim->CollectDrawCommands(cmds);
        for (const SkeletonDrawCommand& c : cmds) {
            auto* s = SceneObject::Create("shape")->AddComponent<ShapeRenderer>();
            // Position and rotation are taken once, at build time, and scale is not carried over.
            // A chain with scaled bones would need that added for the two scenes to match.
            s->GetTransform().SetPosition(c.transform.Position());
            s->GetTransform().SetRotation(c.transform.Rotation());
            // Indexed by the numeric value of c.kind, so the order here must follow that enum. It
            // differs from the order in Chain: polygon comes before capsule.
            static const EShape kShapes[] = {EShape::Circle, EShape::Box, EShape::Polygon,
                                             EShape::Capsule};
            s->SetShape(kShapes[static_cast<int>(c.kind)]);
            // Radius, size and points are copied whatever the kind, which saves a switch here.
            s->SetRadius(c.attachment->radius);
            s->SetSize(c.attachment->size);
            s->SetPoints(c.attachment->points);
            s->SetColor(c.color);
        }
    }
}

// Expects an initialised RenderSystem and a built scene, and returns the mean seconds per frame
// without the warm-up frame.
double TimeFrames(benchmark::State& state) {
    RenderSystem::RenderFrame();  // warm: geometry built, lists grown
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) RenderSystem::RenderFrame();
    auto t1 = std::chrono::steady_clock::now();
    state.counters["renderers"] = RenderSystem::LastRendererCount();
    return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
}

void BM_Render40Skeletons(benchmark::State& state) {
    RenderSystem::InitOffscreen(kWidth, kHeight);
    BuildScene(false);
    g_skeletonSeconds = TimeFrames(state);
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_Render40Skeletons)->Unit(benchmark::kMicrosecond);

void BM_RenderTheirShapesAsShapeRenderers(benchmark::State& state) {
    RenderSystem::InitOffscreen(kWidth, kHeight);
    BuildScene(true);
    g_shapeSeconds = TimeFrames(state);
    RenderSystem::Shutdown();
    World::Reset();
}
BENCHMARK(BM_RenderTheirShapesAsShapeRenderers)->Unit(benchmark::kMicrosecond);

// Prints only when both benchmarks ran, since a filtered run leaves one value at zero.
void PrintSkeletonRatio() {
    if (g_skeletonSeconds > 0.0 && g_shapeSeconds > 0.0)
        kelvane_bench::PrintRatio("skeleton-vs-shapes", g_skeletonSeconds / g_shapeSeconds);
}
[[maybe_unused]] const bool kRatio = kelvane_bench::RegisterRatioPrinter(PrintSkeletonRatio, "skeleton-vs-shapes");

}  // namespace
