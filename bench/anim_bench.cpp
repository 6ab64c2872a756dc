// Costs of the animation layer per frame: curves and skeletons.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"

namespace {

using namespace engine;

// Time moves on by 0.013 per call over keys 0.1 apart, so seven or eight calls in a row fall
// between the same two keys. A run therefore walks the whole curve instead of timing one spot.
void BM_CurveEvaluate(benchmark::State& st) {
    AnimationCurve c;
    for (int i = 0; i < st.range(0); ++i) c.AddKey({i * 0.1f, static_cast<float>(i % 7), 1.0f, -1.0f});
    float t = 0.0f;
    const float end = c.EndTime();
    for (auto _ : st) {
        benchmark::DoNotOptimize(c.Evaluate(t));
        t += 0.013f;
        if (t > end) t = 0.0f;
    }
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

// A chain of bones with a shape on each, animated on two tracks.
std::shared_ptr<SkeletonData> Chain(int bones) {
    auto d = std::make_shared<SkeletonData>();
    d->name = "chain";
    SkeletonAnimationData wave{"wave", 1.0f, {}, {}, {{0.5f, "tick"}}};
    // Empty for b0, so it names no parent; a later bone names the one before it. With 64 bones,
    // b63 sits 63 links below b0.
    std::string parent;
    for (int i = 0; i < bones; ++i) {
        std::string name = std::string("b").append(std::to_string(i));
        d->bones.push_back({name, parent, 1.0f, {1, 0}, 5.0f, {1, 1}});
        parent = name;
        SlotData slot{name, name, Color::White(), "s", {}};
        slot.attachments.push_back({"s", "capsule", {0.5f, 0}, 0, {1, 0.3f}, 0.5f, {}, Color::White()});
        d->slots.push_back(slot);
        BoneTimeline t;
        t.bone = name;
        t.rotation = AnimationCurve::EaseInOut(0, -10, 1, 10);
        wave.bones.push_back(t);
    }
    d->animations.push_back(wave);
    return d;
}

void BM_SkeletonFrame(benchmark::State& st) {
    auto data = Chain(static_cast<int>(st.range(0)));
    AnimationState state(data);
    Skeleton sk(data);
    state.SetAnimation(0, "wave", true);
    state.SetAnimation(1, "wave", true);
    std::vector<SkeletonDrawCommand> cmds;
    for (auto _ : st) {
        state.Update(1.0f / 60.0f);
        // The pose is reset before the tracks are applied, so a frame does not start from the last
        // one's result. Draw commands come last, after the world transforms are updated.
        sk.SetToSetupPose();
        state.Apply(sk);
        sk.UpdateWorldTransform();
        // clear() keeps the vector's capacity, so later frames reuse storage that earlier ones
        // grew.
        cmds.clear();
        sk.CollectDrawCommands({}, cmds);
        benchmark::DoNotOptimize(cmds.data());
    }
}
BENCHMARK(BM_SkeletonFrame)->Arg(12)->Arg(64);

}  // namespace
