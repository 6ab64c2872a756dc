// The game's frame over a replayed main board against the bare Box2D steps of the same
// bodies.
//
//   GameFramesOfABoard   the board's recorded solution replayed from the ball's release to
//                        the win: whole headless frames (components, routines, physics with
//                        its contact notices; no drawing)
//   BareStepsOfABoard    a copy of the board's Box2D bodies and joints, taken at the release,
//                        stepped as many times as the game stepped, the bodies the game
//                        moves from code (levers, carriages) driven along the same poses
// The ratio line board-frame-vs-box2d compares medians of interleaved runs; it should stay
// at or below 1.25.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs_store.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"

namespace {

using Clock = std::chrono::steady_clock;

// A main board with a lever, a seamless teleport, a carriage on rails, spikes and coins.
constexpr const char* kBoard = "templates/boards/main/grand_tour";
constexpr int kMainLevel = 6;  // main boards come up from the level after the start boards

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A scratch preferences store for the replays, in memory when the system has a memory
// folder: the store syncs every change to its disk, which is not the frame's work.
class Scratch {
public:
    Scratch() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string templ = (base / "kelvane-bench-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) _path = buf.data();
        engine::PrefsStore::Open(_path);
    }
    ~Scratch() {
        engine::PrefsStore::Close();
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::string _path;
};

// ---- the game's run -------------------------------------------------------------------

// What the bare copy of a replay needs: the bodies at the release and the steps after.
struct GameRun {
    long long steps = 0;
    bool won = false;
    // The bodies at the release, copied into a fresh Box2D world by Bare().
    struct Fixture {
        std::unique_ptr<b2Shape> shape;
        b2FixtureDef def;
    };
    struct Body {
        b2BodyDef def;
        std::vector<Fixture> fixtures;
        const b2Body* source = nullptr;
        // For bodies the game moves from code: their pose after every step.
        std::vector<b2Transform> poses;
    };
    std::vector<Body> bodies;
    std::vector<b2RevoluteJointDef> joints;
    std::vector<std::pair<int, int>> jointBodies;
};

std::unique_ptr<b2Shape> CopyShape(const b2Shape* s) {
    switch (s->GetType()) {
        case b2Shape::e_circle:
            return std::make_unique<b2CircleShape>(*static_cast<const b2CircleShape*>(s));
        case b2Shape::e_polygon:
            return std::make_unique<b2PolygonShape>(*static_cast<const b2PolygonShape*>(s));
        case b2Shape::e_edge:
            return std::make_unique<b2EdgeShape>(*static_cast<const b2EdgeShape*>(s));
        case b2Shape::e_chain: {
            // A chain owns its vertices: copy them.
            const auto* c = static_cast<const b2ChainShape*>(s);
            auto copy = std::make_unique<b2ChainShape>();
            copy->CreateChain(c->m_vertices, c->m_count, c->m_prevVertex, c->m_nextVertex);
            return copy;
        }
        default:
            return nullptr;
    }
}

void Snapshot(GameRun& run) {
    b2World& world = engine::PhysicsWorld::Box2D();
    std::map<const b2Body*, int> index;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        GameRun::Body body;
        body.source = b;
        b2BodyDef& d = body.def;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.enabled = b->IsEnabled();
        d.gravityScale = b->GetGravityScale();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            GameRun::Fixture fx;
            fx.shape = CopyShape(f->GetShape());
            if (!fx.shape) continue;
            fx.def.density = f->GetDensity();
            fx.def.friction = f->GetFriction();
            fx.def.restitution = f->GetRestitution();
            fx.def.isSensor = f->IsSensor();
            fx.def.filter = f->GetFilterData();
            body.fixtures.push_back(std::move(fx));
        }
        index[b] = static_cast<int>(run.bodies.size());
        run.bodies.push_back(std::move(body));
    }
    for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_revoluteJoint) continue;
        const auto* r = static_cast<const b2RevoluteJoint*>(j);
        b2RevoluteJointDef def;
        def.localAnchorA = r->GetLocalAnchorA();
        def.localAnchorB = r->GetLocalAnchorB();
        def.referenceAngle = r->GetReferenceAngle();
        def.enableLimit = r->IsLimitEnabled();
        def.lowerAngle = r->GetLowerLimit();
        def.upperAngle = r->GetUpperLimit();
        def.enableMotor = r->IsMotorEnabled();
        def.motorSpeed = r->GetMotorSpeed();
        def.maxMotorTorque = r->GetMaxMotorTorque();
        def.collideConnected = r->GetCollideConnected();
        run.joints.push_back(def);
        run.jointBodies.emplace_back(index[j->GetBodyA()], index[j->GetBodyB()]);
    }
}

std::optional<kelvane::BoardSolution> Solution() {
    std::string why;
    auto solution = kelvane::BoardSolution::Load(kBoard, why);
    if (!solution) std::fprintf(stderr, "%s\n", why.c_str());
    return solution;
}

kelvane::BoardReplaySetup Setup() {
    kelvane::BoardReplaySetup setup;
    setup.board = kBoard;
    setup.level = kMainLevel;
    return setup;
}

// Replays the board to the release, copies its bodies, then plays on to the end keeping
// the poses of the bodies the game drives. Nothing is timed: the replay repeats exactly,
// so TimeGameFrames() plays the very same frames.
GameRun Record() {
    GameRun run;
    const auto solution = Solution();
    if (!solution) return run;
    kelvane::BoardReplay replay(Setup());
    replay.Schedule(solution->touches);
    while (!replay.Released() && replay.Frame() < Setup().maxFrames) replay.Step();
    Snapshot(run);
    // Runs after the physics step's own hook, so it sees each step's result.
    const int hook = engine::World::AddHook(engine::FramePhase::FixedStep, [&run](float) {
        for (GameRun::Body& b : run.bodies) {
            if (b.def.type != b2_kinematicBody) continue;
            b2Transform pose =
                b.poses.empty() ? b2Transform(b.def.position, b2Rot(b.def.angle)) : b.poses.back();
            for (const b2Body* live = engine::PhysicsWorld::Box2D().GetBodyList(); live;
                 live = live->GetNext())
                if (live == b.source) pose = live->GetTransform();
            b.poses.push_back(pose);
        }
    });
    const long long steps0 = engine::PhysicsWorld::StepCount();
    while (!replay.Ended() && replay.Frame() < Setup().maxFrames) replay.Step();
    engine::World::RemoveHook(hook);
    run.steps = engine::PhysicsWorld::StepCount() - steps0;
    run.won = replay.Won();
    return run;
}

// The frames from the ball's release to the end, each timed.
double TimeGameFrames() {
    const auto solution = Solution();
    if (!solution) return 0;
    kelvane::BoardReplay replay(Setup());
    replay.Schedule(solution->touches);
    while (!replay.Released() && replay.Frame() < Setup().maxFrames) replay.Step();
    double seconds = 0;
    while (!replay.Ended() && replay.Frame() < Setup().maxFrames) {
        const auto t0 = Clock::now();
        replay.Step();
        seconds += Since(t0);
    }
    return seconds;
}

// ---- the bare copy ----------------------------------------------------------------------

double BareSteps(const GameRun& run) {
    b2World world(b2Vec2(0.0f, -9.81f));
    std::vector<b2Body*> bodies;
    for (const GameRun::Body& b : run.bodies) {
        b2Body* body = world.CreateBody(&b.def);
        for (const GameRun::Fixture& f : b.fixtures) {
            b2FixtureDef def = f.def;
            def.shape = f.shape.get();
            body->CreateFixture(&def);
        }
        bodies.push_back(body);
    }
    for (std::size_t i = 0; i < run.joints.size(); ++i) {
        b2RevoluteJointDef def = run.joints[i];
        def.bodyA = bodies[static_cast<std::size_t>(run.jointBodies[i].first)];
        def.bodyB = bodies[static_cast<std::size_t>(run.jointBodies[i].second)];
        world.CreateJoint(&def);
    }
    const float dt = engine::Time::FixedDeltaTime();
    const int vel = engine::PhysicsWorld::VelocityIterations();
    const int pos = engine::PhysicsWorld::PositionIterations();
    const auto t0 = Clock::now();
    for (long long s = 0; s < run.steps; ++s) {
        // The driven bodies move to their next pose with a velocity for this step, as the
        // game's moves from code do.
        for (std::size_t i = 0; i < run.bodies.size(); ++i) {
            const GameRun::Body& b = run.bodies[i];
            if (b.poses.size() <= static_cast<std::size_t>(s)) continue;
            const b2Transform& to = b.poses[static_cast<std::size_t>(s)];
            b2Body* body = bodies[i];
            body->SetLinearVelocity((1.0f / dt) * (to.p - body->GetPosition()));
            body->SetAngularVelocity((to.q.GetAngle() - body->GetAngle()) / dt);
        }
        world.Step(dt, vel, pos);
    }
    return Since(t0);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_GameFramesOfABoard(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Scratch scratch;
    for (auto _ : state) state.SetIterationTime(TimeGameFrames());
    engine::World::Reset();
}

void BM_BareStepsOfABoard(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Scratch scratch;
    const GameRun run = Record();
    for (auto _ : state) state.SetIterationTime(BareSteps(run));
    state.counters["steps"] = static_cast<double>(run.steps);
    engine::World::Reset();
}

BENCHMARK(BM_GameFramesOfABoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_BareStepsOfABoard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    engine::Log::SetConsoleEnabled(false);
    Scratch scratch;
    const GameRun run = Record();
    std::vector<double> game, bare;
    for (int r = 0; r < 31; ++r) {
        // Alternate the order so that neither always meets a warm or a cold cache.
        if (r % 2 == 0) {
            game.push_back(TimeGameFrames());
            bare.push_back(BareSteps(run));
        } else {
            bare.push_back(BareSteps(run));
            game.push_back(TimeGameFrames());
        }
    }
    const long long steps = run.steps;
    const bool won = run.won;
    engine::World::Reset();
    std::printf(
        "%s from release to %s: %lld steps, game frames %.3f ms, bare steps %.3f ms (medians of "
        "%zu)\n",
        kBoard, won ? "the win" : "the end (NOT WON)", steps, Median(game) * 1e3,
        Median(bare) * 1e3, game.size());
    kelvane_bench::PrintRatio("board-frame-vs-box2d", Median(game) / Median(bare));
}, "board-frame-vs-box2d");

}  // namespace
