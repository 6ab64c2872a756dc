// One headless frame of a board-like scene through the engine (logic and physics, no
// drawing) against a bare b2World::Step of the same bodies.
//
// The scene: a walled box, 20 balls (one a bullet), a kinematic lever swinging back and
// forth, a trigger zone that counts what enters it, and a motor-driven part on a hinge.
// Every measurement starts from a freshly built scene, runs a warm-up, then times a window
// of frames; the ratio uses the medians of repeated windows, taken alternately.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using engine::Vector2;

constexpr float kStep = 0.02f;
constexpr int kBalls = 20;
// With a step of 0.02 s the warm-up covers 1 simulated second and the timed window the next 4.
constexpr int kWarmupFrames = 50;
constexpr int kWindowFrames = 200;

// Sizes are full widths and heights, rotations are degrees; the Box2D side halves and converts
// them itself.
struct WallPlace {
    Vector2 at, size;
    float rotation;
};
const WallPlace kWalls[] = {
    {{0, -0.5f}, {22, 1}, 0},  {{-10.5f, 10}, {1, 21}, 0}, {{10.5f, 10}, {1, 21}, 0},
    {{-6, 9}, {5, 0.3f}, -20}, {{6, 11}, {5, 0.3f}, 20},
};
const Vector2 kLeverAt{0, 4};
const Vector2 kLeverSize{6, 0.3f};
const Vector2 kZoneAt{6, 1.5f};
const Vector2 kZoneSize{4, 3};
const Vector2 kPartAt{-6, 4};
const Vector2 kPartSize{3, 0.25f};
constexpr float kBallRadius = 0.3f;
constexpr float kBounciness = 0.2f;
constexpr float kPartMotorSpeed = 120.0f;  // degrees per second
constexpr float kPartMotorTorque = 200.0f;

// Two rows of ten, the upper one shifted by 0.37. Ball 13 has column 3 and row 1, so it starts at
// (-5.23, 14.1). The 0.8 spacing exceeds the 0.6 diameter, so no balls overlap at the start.
Vector2 BallStart(int i) {
    return {-8.0f + 0.8f * static_cast<float>(i % 10) + 0.37f * static_cast<float>(i / 10),
            13.0f + 1.1f * static_cast<float>(i / 10)};
}
// Varied but fixed, so both scenes and every window start alike: x lies in -2..2 and y in 0..3.
// Ball 3 gets (-1, 1).
Vector2 BallVelocity(int i) {
    return {static_cast<float>((i * 7) % 5) - 2.0f, static_cast<float>((i * 3) % 4)};
}
// The lever's commanded angle after the given frame (degrees).
float LeverAngle(int frame) {
    // The phase grows by 0.04 rad a frame, so a full swing between -30 and 30 degrees takes about
    // 157 frames, less than one timed window.
    return 30.0f * std::sin(static_cast<float>(frame) * kStep * 2.0f);
}

// ---- the engine's scene ----------------------------------------------------------

class LeverDriver : public engine::Component {
public:
    int frame = 0;
    engine::Rigidbody2D* rb = nullptr;
    // Update uses this pointer without a check, so the object needs its Rigidbody2D before this
    // component wakes; BuildEngineScene adds them in that order.
    void Awake() override { rb = GetComponent<engine::Rigidbody2D>(); }
    void Update() override { rb->MoveRotation(LeverAngle(++frame)); }
};

class ZoneCounter : public engine::Component {
public:
    int inside = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++inside; }
    void OnTriggerExit2D(engine::Collider2D&) override { --inside; }
};

// Gives the box a collider but no Rigidbody2D. Walls and the zone stay that way; the lever and the
// part get their body from the caller.
engine::SceneObject* EngineBox(const char* name, Vector2 at, Vector2 size, float rotation) {
    auto* o = engine::SceneObject::Create(name);
    o->GetTransform().SetPositionAndRotation(at, rotation);
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
}

// Clears the world first, so no object of an earlier window adds to the cost of this one. Shapes,
// places and speeds come from the constants shared with BuildBareScene; a change to one scene must
// be made in the other too, or the ratio compares different work.
void BuildEngineScene() {
    engine::World::Reset();
    engine::Statics::ResetAll();
    for (const WallPlace& w : kWalls) EngineBox("Wall", w.at, w.size, w.rotation);
    for (int i = 0; i < kBalls; ++i) {
        auto* ball = engine::SceneObject::Create("Ball");
        ball->GetTransform().SetPosition(BallStart(i));
        auto* rb = ball->AddComponent<engine::Rigidbody2D>();
        auto* c = ball->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(kBallRadius);
        c->SetBounciness(kBounciness);
        rb->SetVelocity(BallVelocity(i));
        rb->SetBullet(i == 0);
    }
    auto* lever = EngineBox("Lever", kLeverAt, kLeverSize, 0);
    lever->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    lever->AddComponent<LeverDriver>();
    auto* zone = EngineBox("Zone", kZoneAt, kZoneSize, 0);
    zone->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    zone->AddComponent<ZoneCounter>();
    auto* part = EngineBox("Part", kPartAt, kPartSize, 0);
    part->AddComponent<engine::Rigidbody2D>();
    // No connected body is named here; the bare scene ties its part to a ground body instead.
    auto* hinge = part->AddComponent<engine::HingeJoint2D>();
    hinge->SetMaxMotorTorque(kPartMotorTorque);
    hinge->SetMotorSpeed(kPartMotorSpeed);
    hinge->SetUseMotor(true);
}

void EngineFrame() {
    engine::World::Frame(kStep);
}

// ---- the same bodies in a bare Box2D world ------------------------------------------

struct BareScene {
    // Owns every body and joint of the scene; the lever pointer below is valid only as long as
    // this world lives.
    std::unique_ptr<b2World> world;
    b2Body* lever = nullptr;
    int frame = 0;
};

b2Body* BareBox(b2World& w, b2BodyType type, Vector2 at, Vector2 size, float rotation,
                bool sensor) {
    b2BodyDef bd;
    bd.type = type;
    bd.position.Set(at.x, at.y);
    bd.angle = rotation * engine::kDeg2Rad;
    bd.angularDamping = 0.05f;
    b2Body* b = w.CreateBody(&bd);
    b2PolygonShape shape;
    // SetAsBox takes half extents, so a 6 by 0.3 lever passes 3 and 0.15.
    shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.0f;
    fd.friction = 0.4f;
    fd.isSensor = sensor;
    b->CreateFixture(&fd);
    return b;
}

void BuildBareScene(BareScene& s) {
    s.world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World& w = *s.world;
    s.frame = 0;
    b2BodyDef groundDef;
    // Has no fixture and collides with nothing; it serves only as the fixed end of the part's
    // joint.
    b2Body* ground = w.CreateBody(&groundDef);
    for (const WallPlace& wall : kWalls)
        BareBox(w, b2_staticBody, wall.at, wall.size, wall.rotation, false);
    for (int i = 0; i < kBalls; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(BallStart(i).x, BallStart(i).y);
        bd.linearVelocity.Set(BallVelocity(i).x, BallVelocity(i).y);
        bd.angularDamping = 0.05f;
        bd.bullet = i == 0;
        b2Body* b = w.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = kBallRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.4f;
        fd.restitution = kBounciness;
        b->CreateFixture(&fd);
    }
    s.lever = BareBox(w, b2_kinematicBody, kLeverAt, kLeverSize, 0, false);
    BareBox(w, b2_staticBody, kZoneAt, kZoneSize, 0, true);
    b2Body* part = BareBox(w, b2_dynamicBody, kPartAt, kPartSize, 0, false);
    b2RevoluteJointDef jd;
    // The anchor is the part's own centre, so the motor turns it in place. Box2D wants radians:
    // 120 degrees per second become about 2.09.
    jd.Initialize(ground, part, part->GetPosition());
    jd.enableMotor = true;
    jd.motorSpeed = kPartMotorSpeed * engine::kDeg2Rad;
    jd.maxMotorTorque = kPartMotorTorque;
    w.CreateJoint(&jd);
}

void BareStep(BareScene& s) {
    // The lever is driven as the engine drives it: towards the frame's angle in one step.
    const float target = LeverAngle(s.frame) * engine::kDeg2Rad;
    // A kinematic body moves by its velocity, so the remaining angle is divided by the step
    // length. For frame 1 the target is about 1.2 degrees, or 0.021 rad, which from rest at zero
    // gives about 1.05 rad/s.
    s.lever->SetAngularVelocity((target - s.lever->GetAngle()) / kStep);
    s.world->Step(kStep, 8, 3);
    s.lever->SetAngularVelocity(0.0f);
    ++s.frame;
}

// ---- timing ---------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Reads the clock only around the whole loop, so its cost is spread over 200 frames instead of
// being added to each.
template <typename F>
double SecondsPerFrame(F&& frame) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kWindowFrames; ++i) frame();
    return std::chrono::duration<double>(Clock::now() - t0).count() / kWindowFrames;
}

double EngineWindow() {
    BuildEngineScene();
    for (int i = 0; i < kWarmupFrames; ++i) EngineFrame();
    double s = SecondsPerFrame(EngineFrame);
    // Emptying the world happens after the time is taken, as building and warming up happen before
    // it.
    engine::World::Reset();
    return s;
}

double BareWindow() {
    BareScene scene;
    BuildBareScene(scene);
    for (int i = 0; i < kWarmupFrames; ++i) BareStep(scene);
    // The scene is freed when this function returns, after the measurement is complete.
    return SecondsPerFrame([&] { BareStep(scene); });
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    // The value passed is the mean time of one frame, though each iteration builds a scene and
    // runs 250 frames.
    for (auto _ : state) state.SetIterationTime(EngineWindow());
    state.SetLabel("per frame");
}
// The iteration count is fixed because the reported times are tiny beside the real work; left to
// reach its minimum time from them, Google Benchmark would run far too many windows.
BENCHMARK(BM_EngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_Box2DStep(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(BareWindow());
    state.SetLabel("per step");
}
BENCHMARK(BM_Box2DStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

// Takes a copy, so sorting leaves the caller's samples in order. The list must not be empty; with
// 31 samples the result is the one at index 15.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Initialising this constant only registers the printer; the measuring starts when PrintRatios
// calls it. The lambda captures nothing, which lets it convert to the plain function pointer
// RatioPrinter.
const bool kReport = kelvane_bench::RegisterRatioPrinter([] {
    engine::Log::SetConsoleEnabled(false);
    std::vector<double> eng, bare;
    for (int r = 0; r < 31; ++r) {
        // Alternate which goes first so that neither always meets a warm or a cold cache.
        if (r % 2 == 0) {
            eng.push_back(EngineWindow());
            bare.push_back(BareWindow());
        } else {
            bare.push_back(BareWindow());
            eng.push_back(EngineWindow());
        }
    }
    std::printf("frame %.2f us, box2d step %.2f us (medians of %zu windows of %d frames)\n",
                Median(eng) * 1e6, Median(bare) * 1e6, eng.size(), kWindowFrames);
    // Engine time over bare time: 12 us against 10 us prints 1.200, and lower is better for the
    // engine.
    kelvane_bench::PrintRatio("frame-vs-box2d", Median(eng) / Median(bare));
}, "frame-vs-box2d");

}  // namespace
