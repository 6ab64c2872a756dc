// The game's frame over a replayed main board against the bare Box2D steps of the same
// bodies doing the same things.
//
//   GameFramesOfABoard   the board's recorded solution replayed from the ball's release to
//                        the win: whole headless frames (components, routines, physics with
//                        its contact notices; no drawing)
//   BareStepsOfABoard    a copy of the board's Box2D bodies and joints, taken at the release,
//                        then stepped as many times as the game stepped; before each step it
//                        is told what the game told its own world since the last step: the
//                        same bodies made and destroyed, the same fixtures rebuilt, the same
//                        masses, joints made, destroyed or changed, and every body the game
//                        touched from code (a teleported or spare ball, a lever or carriage
//                        driven by its velocity for the step, a body woken, also one awake
//                        already, put to sleep, switched in or out of the simulation) set to
//                        the game's transform, velocities and flags. No listener, no
//                        component: only Box2D's work, the game's requests included.
// The recording compares every body of the game's world just before each b2World::Step with
// its state just after the step before (PhysicsWorld::SetStepWatch), so anything the game's
// code changed in between is replayed. The ratio printer also runs the copy once against
// the recording and prints the largest distance between a moving body of the game and its
// copy and how often one of them slept while the other did not: a copy that follows the
// game does the same work.
// The ratio line board-frame-vs-box2d compares medians of interleaved runs; it should stay
// at or below 1.25. TimedGameFrame and TimedBareStep are the timed work, for a profiler:
//   valgrind --tool=callgrind --toggle-collect='*TimedGameFrame*' kelvane-bench
//            --benchmark_filter=GameFrames --ratio_filter=none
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

struct Fixture {
    std::shared_ptr<b2Shape> shape;
    b2FixtureDef def;
};

// A body as the bare copy makes it.
struct BodyCopy {
    b2BodyDef def;
    std::vector<Fixture> fixtures;  // in the order to create them
    b2MassData mass;                // set after the fixtures (the game may set its own)
};

// What the game changed on one body between two steps; the flags say which fields count.
struct BodyChange {
    int slot = 0;
    bool type = false, enabled = false, transform = false, velocity = false, awake = false,
         tuning = false, fixtures = false, mass = false;
    b2BodyDef def;                 // the body's new values
    std::vector<Fixture> rebuilt;  // when fixtures: the body's whole new fixture list
    b2MassData massData;
};

struct JointCopy {
    int slot = 0;
    int bodyA = 0, bodyB = 0;
    b2RevoluteJointDef def;
};

// What the bare copy does just before one step.
struct StepOrders {
    std::vector<int> destroyJoints;
    std::vector<int> destroyBodies;
    std::vector<std::pair<int, BodyCopy>> createBodies;
    std::vector<BodyChange> changes;
    std::vector<JointCopy> changeJoints;  // limits and motor
    std::vector<JointCopy> createJoints;
};

// What the bare copy of a replay needs: the bodies at the release and each step's orders.
struct GameRun {
    long long steps = 0;
    bool won = false;
    int bodySlots = 0, jointSlots = 0;
    std::vector<BodyCopy> bodies;  // slots 0.. in creation order
    std::vector<JointCopy> joints;
    std::vector<StepOrders> orders;  // one per step
    // After every step: where the game's moving bodies are and whether they sleep (for the
    // check).
    struct Probe {
        int slot;
        b2Vec2 position;
        bool awake;
    };
    std::vector<std::vector<Probe>> probes;
    int unsupportedJoints = 0;
};

std::shared_ptr<b2Shape> CopyShape(const b2Shape* s) {
    switch (s->GetType()) {
        case b2Shape::e_circle:
            return std::make_shared<b2CircleShape>(*static_cast<const b2CircleShape*>(s));
        case b2Shape::e_polygon:
            return std::make_shared<b2PolygonShape>(*static_cast<const b2PolygonShape*>(s));
        case b2Shape::e_edge:
            return std::make_shared<b2EdgeShape>(*static_cast<const b2EdgeShape*>(s));
        case b2Shape::e_chain: {
            // A chain owns its vertices: copy them.
            const auto* c = static_cast<const b2ChainShape*>(s);
            auto copy = std::make_shared<b2ChainShape>();
            copy->CreateChain(c->m_vertices, c->m_count, c->m_prevVertex, c->m_nextVertex);
            return copy;
        }
        default:
            return nullptr;
    }
}

// Every number that makes a fixture what it is, to tell a rebuilt list from the old one.
void FixtureKey(const b2Fixture* f, std::vector<float>& key) {
    const b2Shape* s = f->GetShape();
    key.push_back(static_cast<float>(s->GetType()));
    key.push_back(s->m_radius);
    switch (s->GetType()) {
        case b2Shape::e_circle: {
            const auto* c = static_cast<const b2CircleShape*>(s);
            key.insert(key.end(), {c->m_p.x, c->m_p.y});
            break;
        }
        case b2Shape::e_polygon: {
            const auto* p = static_cast<const b2PolygonShape*>(s);
            for (int i = 0; i < p->m_count; ++i)
                key.insert(key.end(), {p->m_vertices[i].x, p->m_vertices[i].y});
            break;
        }
        case b2Shape::e_edge: {
            const auto* e = static_cast<const b2EdgeShape*>(s);
            key.insert(key.end(), {e->m_vertex1.x, e->m_vertex1.y, e->m_vertex2.x, e->m_vertex2.y});
            break;
        }
        case b2Shape::e_chain: {
            const auto* c = static_cast<const b2ChainShape*>(s);
            for (int i = 0; i < c->m_count; ++i)
                key.insert(key.end(), {c->m_vertices[i].x, c->m_vertices[i].y});
            break;
        }
        default:
            break;
    }
    const b2Filter& filter = f->GetFilterData();
    key.insert(key.end(),
               {f->GetDensity(), f->GetFriction(), f->GetRestitution(), f->IsSensor() ? 1.0f : 0.0f,
                static_cast<float>(filter.categoryBits), static_cast<float>(filter.maskBits),
                static_cast<float>(filter.groupIndex)});
}

// The fixtures in the order that rebuilds the same list (Box2D puts a new one first).
std::vector<Fixture> CopyFixtures(b2Body* b) {
    std::vector<Fixture> out;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Fixture fx;
        fx.shape = CopyShape(f->GetShape());
        if (!fx.shape) continue;
        fx.def.density = f->GetDensity();
        fx.def.friction = f->GetFriction();
        fx.def.restitution = f->GetRestitution();
        fx.def.restitutionThreshold = f->GetRestitutionThreshold();
        fx.def.isSensor = f->IsSensor();
        fx.def.filter = f->GetFilterData();
        out.push_back(std::move(fx));
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Box2D keeps a body's sleep clock to itself, and a wake that finds the body awake only
// restarts that clock; the recorder reads it to see such wakes (an explicit instantiation
// may name a private member).
float b2Body::*SleepClock();
template <float b2Body::*M>
struct SleepClockOf {
    friend float b2Body::*SleepClock() { return M; }
};
template struct SleepClockOf<&b2Body::m_sleepTime>;

float SleepTime(const b2Body* b) {
    return b->*SleepClock();
}

b2BodyDef DefOf(b2Body* b) {
    b2BodyDef d;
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
    return d;
}

// One body of the game's world as last seen.
struct Seen {
    int slot = 0;
    uintptr_t user = 0;
    b2BodyDef def;
    std::vector<float> fixtures;
    b2MassData mass;
    float sleepTime = 0.0f;
};

b2MassData MassOf(b2Body* b) {
    b2MassData m;
    b->GetMassData(&m);
    return m;
}

bool SameMass(const b2MassData& a, const b2MassData& b) {
    return a.mass == b.mass && a.I == b.I && a.center == b.center;
}

std::vector<float> FixturesKey(b2Body* b) {
    std::vector<float> key;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) FixtureKey(f, key);
    return key;
}

Seen See(b2Body* b, int slot) {
    return {slot, b->GetUserData().pointer, DefOf(b), FixturesKey(b), MassOf(b), SleepTime(b)};
}

b2RevoluteJointDef RevoluteDef(const b2RevoluteJoint* r) {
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
    return def;
}

bool SameSettings(const b2RevoluteJointDef& a, const b2RevoluteJointDef& b) {
    return a.enableLimit == b.enableLimit && a.lowerAngle == b.lowerAngle &&
           a.upperAngle == b.upperAngle && a.enableMotor == b.enableMotor &&
           a.motorSpeed == b.motorSpeed && a.maxMotorTorque == b.maxMotorTorque;
}

// Watches the game's world step by step and writes down what the bare copy has to do.
class Recorder {
public:
    explicit Recorder(GameRun& run) : _run(run) {}

    // The world as it stands now becomes the copy's starting point.
    void Start() {
        b2World& world = engine::PhysicsWorld::Box2D();
        std::vector<b2Body*> list;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) list.push_back(b);
        // Oldest first, so the copy's body list comes out in the game's order.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const int slot = _run.bodySlots++;
            _run.bodies.push_back({DefOf(*it), CopyFixtures(*it), MassOf(*it)});
            _seen[*it] = See(*it, slot);
        }
        std::vector<JointCopy> created;
        SeeJoints(world, created, nullptr);
        _run.joints = std::move(created);
        _pendingJoints.clear();
    }

    // Just before a step: what changed since the last one.
    void Before() {
        b2World& world = engine::PhysicsWorld::Box2D();
        StepOrders orders;
        std::map<b2Body*, Seen> now;
        std::vector<b2Body*> fresh;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            auto it = _seen.find(b);
            if (it == _seen.end() || it->second.user != b->GetUserData().pointer) {
                fresh.push_back(b);
                continue;
            }
            Seen seen = See(b, it->second.slot);
            Diff(it->second, seen, b, orders);
            now[b] = std::move(seen);
            _seen.erase(it);
        }
        // Joints go before their bodies, as Box2D takes them away with a body.
        std::vector<JointCopy> created;
        SeeJoints(world, created, &orders);
        for (const auto& [body, seen] : _seen) orders.destroyBodies.push_back(seen.slot);
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
            const int slot = _run.bodySlots++;
            orders.createBodies.emplace_back(slot,
                                             BodyCopy{DefOf(*it), CopyFixtures(*it), MassOf(*it)});
            now[*it] = See(*it, slot);
        }
        _seen = std::move(now);
        // Joints on new bodies are made once their bodies exist.
        for (JointCopy& j : created) {
            j.bodyA = SlotOf(_pendingJoints[j.slot].first);
            j.bodyB = SlotOf(_pendingJoints[j.slot].second);
            orders.createJoints.push_back(j);
        }
        _pendingJoints.clear();
        _run.orders.push_back(std::move(orders));
    }

    // Just after a step: the state the next step's changes are measured from.
    void After() {
        std::vector<GameRun::Probe> probes;
        for (b2Body* b = engine::PhysicsWorld::Box2D().GetBodyList(); b; b = b->GetNext()) {
            auto it = _seen.find(b);
            if (it == _seen.end()) continue;
            it->second.def = DefOf(b);
            it->second.sleepTime = SleepTime(b);
            if (b->GetType() != b2_staticBody)
                probes.push_back({it->second.slot, b->GetPosition(), b->IsAwake()});
        }
        _run.probes.push_back(std::move(probes));
    }

private:
    int SlotOf(b2Body* b) const {
        auto it = _seen.find(b);
        return it == _seen.end() ? -1 : it->second.slot;
    }

    static void Diff(const Seen& was, const Seen& is, b2Body* b, StepOrders& orders) {
        const b2BodyDef& a = was.def;
        const b2BodyDef& d = is.def;
        BodyChange c;
        c.slot = is.slot;
        c.def = d;
        c.type = a.type != d.type;
        c.enabled = a.enabled != d.enabled;
        c.transform = a.position != d.position || a.angle != d.angle;
        c.velocity = a.linearVelocity != d.linearVelocity || a.angularVelocity != d.angularVelocity;
        // Woken from code: the flag came on, or the clock went back while it stayed on.
        c.awake = a.awake != d.awake || (d.awake && is.sleepTime < was.sleepTime);
        c.tuning = a.linearDamping != d.linearDamping || a.angularDamping != d.angularDamping ||
                   a.gravityScale != d.gravityScale || a.fixedRotation != d.fixedRotation ||
                   a.bullet != d.bullet || a.allowSleep != d.allowSleep;
        c.fixtures = was.fixtures != is.fixtures;
        if (c.fixtures) c.rebuilt = CopyFixtures(b);
        c.mass = c.fixtures || !SameMass(was.mass, is.mass);
        c.massData = is.mass;
        if (c.type || c.enabled || c.transform || c.velocity || c.awake || c.tuning || c.fixtures ||
            c.mass)
            orders.changes.push_back(std::move(c));
    }

    // Compares the joint list with the last one; new joints go to created (their body slots
    // filled in by the caller once new bodies have theirs).
    void SeeJoints(b2World& world, std::vector<JointCopy>& created, StepOrders* orders) {
        std::map<b2Joint*, JointCopy> now;
        for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
            if (j->GetType() != e_revoluteJoint) {
                ++_run.unsupportedJoints;
                continue;
            }
            const b2RevoluteJointDef def = RevoluteDef(static_cast<const b2RevoluteJoint*>(j));
            auto it = _joints.find(j);
            if (it != _joints.end()) {
                JointCopy copy = it->second;
                if (!SameSettings(copy.def, def) && orders) {
                    copy.def = def;
                    orders->changeJoints.push_back(copy);
                }
                now[j] = copy;
                _joints.erase(it);
                continue;
            }
            JointCopy copy;
            copy.slot = _run.jointSlots++;
            copy.def = def;
            copy.bodyA = SlotOf(j->GetBodyA());
            copy.bodyB = SlotOf(j->GetBodyB());
            _pendingJoints[copy.slot] = {j->GetBodyA(), j->GetBodyB()};
            now[j] = copy;
            created.push_back(copy);
        }
        if (orders)
            for (const auto& [joint, copy] : _joints) orders->destroyJoints.push_back(copy.slot);
        _joints = std::move(now);
        // Newest first in Box2D's list: make them oldest first.
        std::reverse(created.begin(), created.end());
    }

    GameRun& _run;
    std::map<b2Body*, Seen> _seen;
    std::map<b2Joint*, JointCopy> _joints;
    std::map<int, std::pair<b2Body*, b2Body*>> _pendingJoints;
};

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

// Replays the board to the release, copies its bodies, then plays on to the end writing
// down each step's orders. Nothing is timed: the replay repeats exactly, so
// TimeGameFrames() plays the very same frames.
GameRun Record() {
    GameRun run;
    const auto solution = Solution();
    if (!solution) return run;
    kelvane::BoardReplay replay(Setup());
    replay.Schedule(solution->touches);
    while (!replay.Released() && replay.Frame() < Setup().maxFrames) replay.Step();
    Recorder recorder(run);
    recorder.Start();
    engine::PhysicsWorld::SetStepWatch([&recorder] { recorder.Before(); },
                                       [&recorder] { recorder.After(); });
    const long long steps0 = engine::PhysicsWorld::StepCount();
    while (!replay.Ended() && replay.Frame() < Setup().maxFrames) replay.Step();
    engine::PhysicsWorld::SetStepWatch(nullptr, nullptr);
    run.steps = engine::PhysicsWorld::StepCount() - steps0;
    run.won = replay.Won();
    return run;
}

// One timed frame of the game, apart so that a profiler can count it alone
// (valgrind --tool=callgrind --toggle-collect='*TimedGameFrame*').
[[gnu::noinline]] void TimedGameFrame(kelvane::BoardReplay& replay) {
    replay.Step();
}

// The frames from the ball's release to the end, timed together.
double TimeGameFrames() {
    const auto solution = Solution();
    if (!solution) return 0;
    kelvane::BoardReplay replay(Setup());
    replay.Schedule(solution->touches);
    while (!replay.Released() && replay.Frame() < Setup().maxFrames) replay.Step();
    // Timed as the bare copy's steps are: one clock reading before the first frame and one
    // after the last (a reading around each frame would add its own cost to every frame).
    const auto t0 = Clock::now();
    while (!replay.Ended() && replay.Frame() < Setup().maxFrames) TimedGameFrame(replay);
    return Since(t0);
}

// ---- the bare copy ----------------------------------------------------------------------

// Gives the body the game's mass when its fixtures do not: Box2D's own sum of the fixtures
// is left alone (setting a mass of 0 would make it 1).
void SetMass(b2Body* body, const b2MassData& mass) {
    if (!SameMass(MassOf(body), mass)) body->SetMassData(&mass);
}

b2Body* Make(b2World& world, const BodyCopy& copy) {
    b2Body* body = world.CreateBody(&copy.def);
    for (const Fixture& f : copy.fixtures) {
        b2FixtureDef def = f.def;
        def.shape = f.shape.get();
        body->CreateFixture(&def);
    }
    SetMass(body, copy.mass);
    return body;
}

b2Joint* MakeJoint(b2World& world, const std::vector<b2Body*>& bodies, const JointCopy& j) {
    b2RevoluteJointDef def = j.def;
    def.bodyA = bodies[static_cast<std::size_t>(j.bodyA)];
    def.bodyB = bodies[static_cast<std::size_t>(j.bodyB)];
    return world.CreateJoint(&def);
}

void Apply(b2Body* body, const BodyChange& c) {
    const b2BodyDef& d = c.def;
    if (c.type) body->SetType(d.type);
    if (c.tuning) {
        body->SetLinearDamping(d.linearDamping);
        body->SetAngularDamping(d.angularDamping);
        body->SetGravityScale(d.gravityScale);
        body->SetFixedRotation(d.fixedRotation);
        body->SetBullet(d.bullet);
        body->SetSleepingAllowed(d.allowSleep);
    }
    if (c.fixtures) {
        while (b2Fixture* f = body->GetFixtureList()) body->DestroyFixture(f);
        for (const Fixture& f : c.rebuilt) {
            b2FixtureDef def = f.def;
            def.shape = f.shape.get();
            body->CreateFixture(&def);
        }
    }
    if (c.mass) SetMass(body, c.massData);
    if (c.enabled) body->SetEnabled(d.enabled);
    if (c.transform) body->SetTransform(d.position, d.angle);
    if (c.velocity) {
        body->SetLinearVelocity(d.linearVelocity);
        body->SetAngularVelocity(d.angularVelocity);
    }
    if (c.awake) body->SetAwake(d.awake);
}

// How far the copy's moving bodies came from the game's: the largest distance (m) after a
// step and that step, and how many times a body slept in one world and not in the other.
struct Drift {
    float largest = 0.0f;
    long long step = -1;
    int sleepMismatches = 0;
};

// One timed step of the copy: the game's orders for it, then Box2D's step; apart so that a
// profiler can count it alone (--toggle-collect='*TimedBareStep*').
[[gnu::noinline]] void TimedBareStep(b2World& world, const StepOrders& o,
                                     std::vector<b2Body*>& bodies, std::vector<b2Joint*>& joints) {
    for (int j : o.destroyJoints) {
        world.DestroyJoint(joints[static_cast<std::size_t>(j)]);
        joints[static_cast<std::size_t>(j)] = nullptr;
    }
    for (int b : o.destroyBodies) {
        world.DestroyBody(bodies[static_cast<std::size_t>(b)]);
        bodies[static_cast<std::size_t>(b)] = nullptr;
    }
    for (const auto& [slot, copy] : o.createBodies)
        bodies[static_cast<std::size_t>(slot)] = Make(world, copy);
    for (const BodyChange& c : o.changes) Apply(bodies[static_cast<std::size_t>(c.slot)], c);
    for (const JointCopy& j : o.changeJoints) {
        auto* r = static_cast<b2RevoluteJoint*>(joints[static_cast<std::size_t>(j.slot)]);
        r->EnableLimit(j.def.enableLimit);
        r->SetLimits(j.def.lowerAngle, j.def.upperAngle);
        r->EnableMotor(j.def.enableMotor);
        r->SetMotorSpeed(j.def.motorSpeed);
        r->SetMaxMotorTorque(j.def.maxMotorTorque);
    }
    for (const JointCopy& j : o.createJoints)
        joints[static_cast<std::size_t>(j.slot)] = MakeJoint(world, bodies, j);
    world.Step(engine::Time::FixedDeltaTime(), engine::PhysicsWorld::VelocityIterations(),
               engine::PhysicsWorld::PositionIterations());
}

// Runs the copy of a replay, timing its steps; with drift, also measures it against the
// game's positions.
double BareSteps(const GameRun& run, Drift* drift = nullptr) {
    b2World world(b2Vec2(0.0f, -9.81f));
    std::vector<b2Body*> bodies(static_cast<std::size_t>(run.bodySlots), nullptr);
    std::vector<b2Joint*> joints(static_cast<std::size_t>(run.jointSlots), nullptr);
    for (std::size_t i = 0; i < run.bodies.size(); ++i) bodies[i] = Make(world, run.bodies[i]);
    for (const JointCopy& j : run.joints)
        joints[static_cast<std::size_t>(j.slot)] = MakeJoint(world, bodies, j);
    const auto t0 = Clock::now();
    for (long long s = 0; s < run.steps; ++s) {
        TimedBareStep(world, run.orders[static_cast<std::size_t>(s)], bodies, joints);
        if (!drift) continue;
        for (const GameRun::Probe& p : run.probes[static_cast<std::size_t>(s)]) {
            const b2Body* body = bodies[static_cast<std::size_t>(p.slot)];
            const float d = b2Distance(p.position, body->GetPosition());
            if (d > drift->largest) drift->largest = d, drift->step = s;
            if (p.awake != body->IsAwake()) ++drift->sleepMismatches;
        }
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

const bool kReport = kelvane_bench::RegisterRatioPrinter(
    [] {
        engine::Log::SetConsoleEnabled(false);
        Scratch scratch;
        const GameRun run = Record();
        Drift drift;
        BareSteps(run, &drift);
        std::size_t orders = 0, made = 0, destroyed = 0;
        for (const StepOrders& o : run.orders) {
            orders += o.changes.size() + o.changeJoints.size();
            made += o.createBodies.size() + o.createJoints.size();
            destroyed += o.destroyBodies.size() + o.destroyJoints.size();
        }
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
            "%s from release to %s: %lld steps, game frames %.3f ms, bare steps %.3f ms (medians "
            "of "
            "%zu)\n",
            kBoard, won ? "the win" : "the end (NOT WON)", steps, Median(game) * 1e3,
            Median(bare) * 1e3, game.size());
        std::printf(
            "bare copy: %zu body and joint changes, %zu made, %zu destroyed; largest distance of a "
            "copied moving body from the game's %.6f m (step %lld), %d times asleep in one world "
            "only%s\n",
            orders, made, destroyed, static_cast<double>(drift.largest), drift.step,
            drift.sleepMismatches, run.unsupportedJoints ? "; SOME JOINTS NOT COPIED" : "");
        kelvane_bench::PrintRatio("board-frame-vs-box2d", Median(game) / Median(bare));
    },
    "board-frame-vs-box2d");

}  // namespace
