#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/body_step_state.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// Tells the components when Box2D removes a joint or shape together with its body.
class PhysicsWorld::DestructionListener final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer))
            h->ForgetJoint();
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer))
            std::erase(c->_fixtures, fixture);
    }
};

// Lives inside the world's hook; World::Reset drops the hook and this with it, which is
// how the physics world learns that the engine was reset.
struct PhysicsWorld::HookSentinel {
    explicit HookSentinel(std::uint64_t g) : generation(g) {}
    HookSentinel(const HookSentinel&) = delete;
    HookSentinel& operator=(const HookSentinel&) = delete;
    ~HookSentinel() {
        // A sentinel of an older world (already reset by hand) leaves the current one alone.
        if (Generation() == generation) ResetState();
    }
    std::uint64_t generation;
};

namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// The kind of the colliders' links on their transforms.
constexpr char kColliderWatch = 0;

}  // namespace

struct PhysicsWorld::State {
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    ContactRecorder contacts;
    std::weak_ptr<void> sentinel;  // the hook's HookSentinel
    int hookId = 0;
    std::uint64_t stepSerial = 0;
    std::int64_t stepCount = 0;
    bool inStep = false;
    b2Vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    std::vector<BodyStepState> bodies;   // by Rigidbody2D::_slot
    std::vector<BodyStepState*> movers;  // the bodies with moves, in slot order, this step
    std::vector<Collider2D*> colliders;
    std::vector<Transform*> moved;      // the colliders' transforms moved since the last look
    std::vector<Collider2D*> checking;  // their colliders that need a look, this step
    std::vector<Ref<HingeJoint2D>> hinges;
    std::function<void()> watchBefore, watchAfter;
};

// Never freed: components destroyed during static teardown may still ask for it. Inlined:
// the step asks for it at every turn.
[[gnu::always_inline]] inline PhysicsWorld::State& PhysicsWorld::S() {
    static State* s = new State();
    return *s;
}

namespace {

// Registries with swap-removal; each item keeps its index in the member `slot`.
template <typename T>
void AddSlot(std::vector<T*>& v, T* item, std::size_t T::*slot) {
    if (item->*slot != kNoSlot) return;
    item->*slot = v.size();
    v.push_back(item);
}

template <typename T>
void RemoveSlot(std::vector<T*>& v, T* item, std::size_t T::*slot) {
    const std::size_t i = item->*slot;
    if (i < v.size() && v[i] == item) {
        v[i] = v.back();
        v[i]->*slot = i;
        v.pop_back();
    }
    item->*slot = kNoSlot;
}

Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

void PhysicsWorld::ResetState() {
    State& s = S();
    s.contacts.Clear();
    s.bodies.clear();
    s.movers.clear();
    for (Collider2D* c : s.colliders)
        if (c->_watch.transform) c->_watch.transform->Unwatch(c->_watch);
    s.colliders.clear();
    s.hinges.clear();
    s.watchBefore = nullptr;
    s.watchAfter = nullptr;
    s.ground = nullptr;
    s.world.reset();
    ++s_generation;  // pointers held by surviving components are stale now
    s.hookId = 0;
    s.stepSerial = 0;
    s.stepCount = 0;
    s.inStep = false;
    s.gravity = {0.0f, -9.81f};
    s.velocityIterations = 8;
    s.positionIterations = 3;
}

// Public ----------------------------------------------------------------------

b2World& PhysicsWorld::EnsureWorld() {
    State& s = S();
    if (s.world && !s.sentinel.expired()) return *s.world;
    if (s.world) ResetState();  // the hook went without its sentinel firing: start over
    s.world = std::make_unique<b2World>(s.gravity);
    s.world->SetContactListener(&s.contacts);
    s.world->SetDestructionListener(PhysicsWorld::Destruction());
    b2BodyDef gd;
    s.ground = s.world->CreateBody(&gd);
    auto sentinel = std::make_shared<HookSentinel>(s_generation);
    s.sentinel = sentinel;
    s.hookId =
        World::AddHook(FramePhase::FixedStep, [sentinel](float dt) { PhysicsWorld::Step(dt); });
    return *s.world;
}

b2World& PhysicsWorld::Box2D() {
    return EnsureWorld();
}

bool PhysicsWorld::Exists() {
    return S().world != nullptr;
}

void PhysicsWorld::Reset() {
    State& s = S();
    if (s.inStep) {
        Log::Error("PhysicsWorld::Reset called while a step or its notices run; ignored");
        return;
    }
    const int hook = s.hookId;
    ResetState();
    if (hook != 0) World::RemoveHook(hook);
}

namespace {

// Apart from the step: a step asked for from inside a step is a fault of the caller.
[[gnu::noinline, gnu::cold]] void RefuseNestedStep() {
    Log::Error("PhysicsWorld::Step called while a step or its notices run; ignored");
}

}  // namespace

// Apart from the step's common path, which finds no collider to look at.
[[gnu::noinline]] void PhysicsWorld::CheckColliders() {
    State& s = S();
    // Slots are unique, so any sort gives the one order; the list is short, mostly one or two.
    for (std::size_t i = 1; i < s.checking.size(); ++i) {
        Collider2D* c = s.checking[i];
        std::size_t j = i;
        for (; j > 0 && s.checking[j - 1]->_slot > c->_slot; --j) s.checking[j] = s.checking[j - 1];
        s.checking[j] = c;
    }
    for (Collider2D* c : s.checking) c->CheckPlacement();
    s.checking.clear();
}

// Apart from the step's common path: joints wait to be made only for a few steps.
[[gnu::noinline]] void PhysicsWorld::CreateHinges() {
    State& s = S();
    bool goneHinges = false;
    for (std::size_t i = 0; i < s.hinges.size(); ++i) {
        if (HingeJoint2D* h = s.hinges[i].Get())
            h->TryCreate();
        else
            goneHinges = true;
    }
    if (goneHinges) std::erase_if(s.hinges, [](const Ref<HingeJoint2D>& r) { return !r; });
}

// Inlined into the step and the public call, so the step's path is one stretch of code.
template <bool kStep>
[[gnu::always_inline]] inline void PhysicsWorld::SyncWorld(State& s) {
    // Teleporting a body calls no component: the list stays as the loop read it. The step
    // notes the bodies with moves on the way, as it reads their states anyway.
    for (BodyStepState& b : s.bodies) {
        const std::uint64_t changes = b.transform->ChangeCount();
        if (changes != b.syncedChanges) b.rigidbody->SyncMovedTransform(b, changes);
        if (kStep && b.moves) [[unlikely]]
            s.movers.push_back(&b);
    }
    // Only colliders whose transform moved may need a look: most stand still. They are
    // looked at in the order they came into the world, as the order of Box2D's moves shapes
    // its next step.
    // Each transform's count is read once for all its watchers: nothing in the loop moves it.
    Transform::TakeMoved(s.moved);
    for (Transform* t : s.moved) {
        const std::uint64_t changes = t->ChangeCount();
        for (const TransformWatch* w = t->Watchers(); w; w = w->next) {
            if (w->kind != &kColliderWatch) continue;
            auto* c = static_cast<Collider2D*>(w->watcher);
            if (changes != c->_checkedChanges) [[unlikely]]
                s.checking.push_back(c);
        }
    }
    if (!s.checking.empty() || !s.hinges.empty()) [[unlikely]] {
        // A rebuilt shape or a joint made may make a body (of a component left without one
        // by a reset): the list of bodies with moves is then made again, in the new list.
        const BodyStepState* listed = s.bodies.data();
        const std::size_t count = s.bodies.size();
        if (!s.checking.empty()) CheckColliders();
        if (!s.hinges.empty()) CreateHinges();
        if (kStep && (s.bodies.data() != listed || s.bodies.size() != count)) [[unlikely]]
            ListMovers(s);
    }
}

// Apart from the step: bodies are seldom made while the step makes joints or shapes.
[[gnu::noinline]] void PhysicsWorld::ListMovers(State& s) {
    s.movers.clear();
    for (BodyStepState& b : s.bodies)
        if (b.moves) s.movers.push_back(&b);
}

void PhysicsWorld::Step(float dt) {
    State& s = S();
    if (s.inStep) [[unlikely]] {
        RefuseNestedStep();
        return;
    }
    // A world stands only with its hook (the hook's sentinel resets the world as it goes),
    // so only a missing world goes the long way.
    b2World& w = s.world ? *s.world : EnsureWorld();
    s.inStep = true;
    SyncWorld<true>(s);
    // Nothing from here to the notices calls a component, adds or removes a body or asks for
    // a move (the joints made and the shapes rebuilt call none), so the list of the bodies
    // with moves holds until the moves end, and each pass reads the list of bodies once.
    for (BodyStepState* b : s.movers) b->rigidbody->BeginMoves(*b, dt);

    const std::uint64_t serial = ++s.stepSerial;
    if (s.watchBefore) [[unlikely]]
        s.watchBefore();
    s.contacts.SetStepping(true);
    w.Step(dt, s.velocityIterations, s.positionIterations);
    s.contacts.SetStepping(false);
    if (s.watchAfter) [[unlikely]]
        s.watchAfter();
    ++s.stepCount;

    // Every move ends before any transform is written: the ends call Box2D for their own
    // bodies only, and the writes only read the bodies, so Box2D's calls keep their order.
    if (!s.movers.empty()) {
        for (BodyStepState* b : s.movers) b->rigidbody->EndMoves(*b);
        s.movers.clear();
    }
    for (BodyStepState& state : s.bodies) {
        // The transform follows an enabled, moving body that is not where it was last
        // written; tested here, where Box2D's getters inline, so a body at rest costs no call.
        if (!state.inPlay) continue;
        const b2Body* b = state.body;
        const b2Vec2& bp = b->GetPosition();
        const float deg = b->GetAngle() * kRad2Deg;
        if (bp.x == state.syncedPos.x && bp.y == state.syncedPos.y && deg == state.syncedRot)
            continue;
        state.rigidbody->WriteTransform(state, {bp.x, bp.y}, deg);
    }
    s.contacts.DeliverStep(serial);
    s.inStep = false;
}

void PhysicsWorld::SyncTransforms() {
    State& s = S();
    if (!s.world) return;
    SyncWorld<false>(s);
}

Vector2 PhysicsWorld::Gravity() {
    return V(S().gravity);
}

void PhysicsWorld::SetGravity(Vector2 g) {
    State& s = S();
    s.gravity = {g.x, g.y};
    if (s.world) s.world->SetGravity(s.gravity);
}

int PhysicsWorld::VelocityIterations() {
    return S().velocityIterations;
}
void PhysicsWorld::SetVelocityIterations(int n) {
    S().velocityIterations = std::max(1, n);
}
int PhysicsWorld::PositionIterations() {
    return S().positionIterations;
}
void PhysicsWorld::SetPositionIterations(int n) {
    S().positionIterations = std::max(1, n);
}
std::int64_t PhysicsWorld::StepCount() {
    return S().stepCount;
}
bool PhysicsWorld::InStep() {
    return S().inStep;
}
void PhysicsWorld::SetStepWatch(std::function<void()> before, std::function<void()> after) {
    State& s = S();
    s.watchBefore = std::move(before);
    s.watchAfter = std::move(after);
}

// Queries ---------------------------------------------------------------------

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(bool triggers, bool all) : _triggers(triggers), _all(all) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!_triggers && f->IsSensor()) return -1.0f;
        Collider2D* c = ColliderOf(f);
        if (!c) return -1.0f;
        hits.push_back({c, V(point), V(normal), fraction});
        return _all ? 1.0f : fraction;  // the closest hit clips the ray
    }
    struct Hit {
        Collider2D* collider;
        Vector2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;

private:
    bool _triggers, _all;
};

std::vector<RaycastHit2D> CastRay(Vector2 origin, Vector2 direction, float distance, bool triggers,
                                  bool all) {
    std::vector<RaycastHit2D> out;
    Vector2 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(distance > 0.0f) || !std::isfinite(distance)) return out;
    PhysicsWorld::SyncTransforms();
    Vector2 end = origin + dir * distance;
    RayCollector rc(triggers, all);
    PhysicsWorld::Box2D().RayCast(&rc, {origin.x, origin.y}, {end.x, end.y});
    std::sort(rc.hits.begin(), rc.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    std::vector<Collider2D*> seen;
    for (const auto& h : rc.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        RaycastHit2D hit;
        hit.collider.Reset(h.collider);
        hit.rigidbody.Reset(h.collider->AttachedRigidbody());
        hit.point = h.point;
        hit.normal = h.normal;
        hit.fraction = h.fraction;
        hit.distance = h.fraction * distance;
        out.push_back(std::move(hit));
        if (!all) break;
    }
    return out;
}

template <typename Test>
std::vector<Collider2D*> Overlap(b2AABB box, bool triggers, bool all, Test&& test) {
    class Query final : public b2QueryCallback {
    public:
        Query(bool triggers, bool all, Test& test) : _triggers(triggers), _all(all), _test(test) {}
        bool ReportFixture(b2Fixture* f) override {
            if (!_triggers && f->IsSensor()) return true;
            Collider2D* c = ColliderOf(f);
            if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
            if (!_test(f)) return true;
            found.push_back(c);
            return _all;
        }
        std::vector<Collider2D*> found;

    private:
        bool _triggers, _all;
        Test& _test;
    };
    PhysicsWorld::SyncTransforms();
    Query q(triggers, all, test);
    PhysicsWorld::Box2D().QueryAABB(&q, box);
    return q.found;
}

std::vector<Collider2D*> PointQuery(Vector2 p, bool triggers, bool all) {
    b2Vec2 bp{p.x, p.y};
    b2AABB box;
    box.lowerBound = bp - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = bp + b2Vec2(1e-4f, 1e-4f);
    return Overlap(box, triggers, all, [bp](b2Fixture* f) { return f->TestPoint(bp); });
}

std::vector<Collider2D*> CircleQuery(Vector2 c, float r, bool triggers, bool all) {
    if (!(r >= 0.0f)) return {};
    b2CircleShape circle;
    circle.m_p.SetZero();
    circle.m_radius = r;
    b2Transform xf;
    xf.Set({c.x, c.y}, 0.0f);
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    return Overlap(box, triggers, all, [&](b2Fixture* f) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& bx = f->GetBody()->GetTransform();
        for (int32 i = 0; i < shape->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, shape, i, xf, bx)) return true;
        return false;
    });
}

}  // namespace

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  bool hitTriggers) {
    auto hits = CastRay(origin, direction, distance, hitTriggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction,
                                                   float distance, bool hitTriggers) {
    return CastRay(origin, direction, distance, hitTriggers, true);
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, bool hitTriggers) {
    auto found = PointQuery(point, hitTriggers, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, bool hitTriggers) {
    return PointQuery(point, hitTriggers, true);
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 center, float radius, bool hitTriggers) {
    auto found = CircleQuery(center, radius, hitTriggers, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 center, float radius,
                                                        bool hitTriggers) {
    return CircleQuery(center, radius, hitTriggers, true);
}

// Internal --------------------------------------------------------------------

b2DestructionListener* PhysicsWorld::Destruction() {
    static DestructionListener* listener = new DestructionListener();
    return listener;
}

std::uint64_t PhysicsWorld::StepSerial() {
    return S().stepSerial;
}

b2Body* PhysicsWorld::GroundBody() {
    EnsureWorld();
    return S().ground;
}

ContactRecorder& PhysicsWorld::Contacts() {
    return S().contacts;
}

BodyStepState& PhysicsWorld::AddBody(Rigidbody2D* rb) {
    std::vector<BodyStepState>& v = S().bodies;
    rb->_slot = v.size();
    BodyStepState& b = v.emplace_back();
    s_bodyStates = v.data();
    b.rigidbody = rb;
    b.transform = &rb->GetTransform();
    b.body = rb->_body;
    b.moves = rb->_movePositionPending || rb->_moveRotationPending;
    return b;
}

BodyStepState& PhysicsWorld::StepState(std::size_t slot) {
    return S().bodies[slot];
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    std::vector<BodyStepState>& v = S().bodies;
    const std::size_t i = rb->_slot;
    if (i < v.size() && v[i].rigidbody == rb) {
        v[i] = v.back();
        v[i].rigidbody->_slot = i;
        v.pop_back();
    }
    rb->_slot = kNoSlot;
}
void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->_slot != kNoSlot) return;
    AddSlot(S().colliders, c, &Collider2D::_slot);
    if (!c->_watch.transform) {
        c->_watch.kind = &kColliderWatch;
        c->_watch.watcher = c;
        c->GetTransform().Watch(c->_watch);
    }
}
void PhysicsWorld::RemoveCollider(Collider2D* c) {
    if (c->_watch.transform) c->_watch.transform->Unwatch(c->_watch);
    RemoveSlot(S().colliders, c, &Collider2D::_slot);
}

void PhysicsWorld::AddHinge(HingeJoint2D* h) {
    auto& v = S().hinges;
    if (std::find(v.begin(), v.end(), h) == v.end()) v.emplace_back(h);
}

void PhysicsWorld::RemoveHinge(HingeJoint2D* h) {
    std::erase_if(S().hinges, [h](const Ref<HingeJoint2D>& r) { return !r || r.Get() == h; });
}

}  // namespace engine
