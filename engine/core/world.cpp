#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

// Reaches the lifecycle flags that only the world may change.
struct WorldAccess {
    static void MarkLoaded(Scene& s, const char* name) {
        s._name = name;
        s._loaded = true;
    }
    static void SetListIndex(Component& c, std::size_t list, std::size_t i) {
        c._listIndex[list] = i;
    }
    static bool Started(const Component& c) { return c._started; }
    static void ClearStartPending(Component& c) { c._startPending = false; }
    static void RunStart(Component& c) {
        c._started = true;
        c.Start();
    }
    /// ActiveInHierarchy of a live component's object, without asking whether the object is
    /// alive: an object is marked dead only together with its components or after them.
    static bool LiveOwnerActive(const Component& c) {
        const SceneObject& o = *c._owner;
        if (!o._scene) return false;
        return o._activeAt == SceneObject::s_activeChanges ? o._activeCached : o.WalkActive();
    }
};

namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Render) + 1;
constexpr std::size_t kFrameLists = 3;  // FixedUpdate, Update, LateUpdate: bits 0, 1, 2

// The fields every tick reads come first, together.
struct RoutineEntry {
    Routine::Handle h;
    std::int64_t startFrame;
    // The Object::StateChanges() at which the owner was last found active and enabled
    // (0: never): while the count stays, the owner still is, and the tick need not look.
    std::uint64_t activeAt = 0;
    bool running = false;
    bool stopped = false;
    Component* owner;
    std::shared_ptr<LifeToken> ownerLife;
    RoutineHandle id;
};

struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
    bool removed = false;  // removed while hooks run: the node goes when the outermost run ends
    int running = 0;       // calls of fn in progress
};

struct SceneOp {
    std::string name;
    bool load;
    bool additive;
    std::shared_ptr<AsyncOperation> op;
};

struct State {
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* creationScene = nullptr;  // target of Create while a scene is being built
    // The enabled components that have a frame hook, one list per hook (FixedUpdate,
    // Update, LateUpdate), in the order they were enabled; a disabled one leaves a hole
    // until the list is compacted.
    std::vector<Component*> enabled[kFrameLists];
    bool enabledDirty = false;
    // Set with every hole left in a frame list, scene load or unload asked for, and object
    // or component queued for destruction: the end of a frame without any looks at nothing.
    bool frameEndWork = false;
    std::vector<Component*> pendingStart;
    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<RoutineEntry> routines;
    // Set when an entry of routines may have lost its coroutine (ended, stopped, or just
    // started): the tick then sweeps such entries out; in other frames it has none to look for.
    bool routinesToSweep = false;
    RoutineHandle nextRoutine = 0;
    // One list per phase, in the order added; held by pointer: a running hook never moves.
    std::vector<std::unique_ptr<Hook>> hooks[kPhases];
    int nextHook = 0;
    int hookRuns = 0;  // RunHooks calls in progress
    bool hooksRemoved = false;
    std::vector<SceneOp> sceneOps;
    World::SceneLoader loader;
    double fixedAccumulator = 0.0;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // Set under the mutex when something is posted: the frame takes the lock only then.
    std::atomic<bool> anyPosted{false};
    std::vector<std::unique_ptr<SceneObject>> graveyard;  // freed when the walk ends
    // The tree being destroyed by the outermost DestroyObjectNow, kept between calls.
    std::vector<SceneObject*> destroyTree;
    bool destroyTreeBusy = false;
    std::vector<Ref<SceneObject>> purge;                  // objects holding dead components
};

// Inlined: the frame asks for it at every turn.
[[gnu::always_inline]] inline State& S() {
    static State s;
    return s;
}

Scene* EnsureDefaultScene() {
    State& s = S();
    if (!s.active) {
        auto sc = std::make_unique<Scene>();
        Scene* raw = sc.get();
        s.scenes.push_back(std::move(sc));
        s.active = raw;
        // The default scene counts as loaded so objects made before any load are live.
        WorldAccess::MarkLoaded(*raw, "Default");
    }
    return s.active;
}

// Apart from RunHooks: hooks are seldom removed while they run.
[[gnu::noinline]] void EraseRemovedHooks(State& s) {
    s.hooksRemoved = false;
    for (auto& list : s.hooks)
        std::erase_if(list, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

// Inlined into the frame, which runs it four times or more each frame.
[[gnu::always_inline]] inline void RunHooks(State& s, FramePhase phase, float arg) {
    const auto& hooks = s.hooks[static_cast<std::size_t>(phase)];
    if (hooks.empty()) return;
    // Hooks added meanwhile wait for the next run; hooks removed meanwhile are skipped. A
    // removed hook's function goes at once, or as soon as it returns when it is running;
    // the nodes go when the outermost run ends, so that the list does not shift under it.
    struct Run {
        State& s;
        explicit Run(State& st) : s(st) { ++s.hookRuns; }
        ~Run() {
            if (--s.hookRuns == 0 && s.hooksRemoved) EraseRemovedHooks(s);
        }
    } run(s);
    const std::size_t n = hooks.size();
    for (std::size_t i = 0; i < n; ++i) {
        Hook& h = *hooks[i];
        if (h.removed) continue;
        ++h.running;
        h.fn(arg);
        if (--h.running == 0 && h.removed) h.fn = nullptr;
    }
}

// Removes the hooks that match: at once, or when the outermost run ends if hooks run now.
template <typename Match>
void DropHooks(Match&& match) {
    State& s = S();
    if (s.hookRuns == 0) {
        for (auto& list : s.hooks)
            std::erase_if(list, [&](const std::unique_ptr<Hook>& h) { return match(*h); });
        return;
    }
    for (auto& list : s.hooks)
        for (auto& h : list)
            if (!h->removed && match(*h)) {
                h->removed = true;
                s.hooksRemoved = true;
                if (h->running == 0) h->fn = nullptr;
            }
}

// One slot of a frame list, with a call of its own (see ForEachEnabled); false past the end.
template <std::size_t K, typename F>
[[gnu::always_inline]] inline bool CallSlot(const std::vector<Component*>& v, std::size_t n, F& f) {
    // Laid out as likely so that the slots follow one another in the code.
    if (K >= n) [[unlikely]]
        return false;
    Component* c = v[K];  // read again for each slot: a call may have grown the list
    if (c && WorldAccess::Started(*c)) [[likely]]
        f(*c);
    return true;
}

// The list of the components with the hook: its bit's index. The first Slots members are
// called each from a call of its own: a list keeps its members from frame to frame, so each
// of those calls goes to the same function every time and is foreseen, where a single call
// for the whole list would turn at every change of type along it.
template <unsigned Hook, std::size_t Slots, typename F>
[[gnu::always_inline]] inline void ForEachEnabled(State& s, F&& f) {
    static_assert(Hook == kFixedUpdateHook || Hook == kUpdateHook || Hook == kLateUpdateHook);
    constexpr std::size_t list = Hook == kFixedUpdateHook ? 0 : Hook == kUpdateHook ? 1 : 2;
    const std::vector<Component*>& v = s.enabled[list];
    // Components enabled meanwhile join at the next walk; v may grow, so it is indexed.
    const std::size_t n = v.size();
    const bool more = [&]<std::size_t... K>(std::index_sequence<K...>) {
        return (CallSlot<K>(v, n, f) && ...);
    }(std::make_index_sequence<Slots>{});
    if (!more) return;  // the list ended within the slots
    for (std::size_t i = Slots; i < n; ++i) {
        Component* c = v[i];
        if (c && WorldAccess::Started(*c)) f(*c);
    }
}

// Apart from the frame: lists have holes only in frames in which something was disabled.
[[gnu::noinline]] void CompactEnabledNow(State& s) {
    for (std::size_t list = 0; list < kFrameLists; ++list) {
        std::vector<Component*>& v = s.enabled[list];
        std::size_t w = 0;
        for (std::size_t r = 0; r < v.size(); ++r) {
            if (Component* c = v[r]) {
                v[w] = c;
                WorldAccess::SetListIndex(*c, list, w);
                w++;
            }
        }
        v.resize(w);
    }
    s.enabledDirty = false;
}

inline void CompactEnabled(State& s) {
    if (s.enabledDirty) CompactEnabledNow(s);
}

}  // namespace

// Scene ---------------------------------------------------------------------

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    World::ForEachObject([&](SceneObject& o) {
        if (o.GetScene() == this && !o.GetTransform().Parent() && !o.IsDestroying()) out.push_back(&o);
    });
    return out;
}

// SceneObject statics that need the world -------------------------------------

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    State& s = S();
    Scene* scene = parent ? parent->Owner().GetScene()
                          : (s.creationScene ? s.creationScene : EnsureDefaultScene());
    std::unique_ptr<SceneObject> obj(new SceneObject(name, scene));
    SceneObject* raw = obj.get();
    World::Register(raw, std::move(obj));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

SceneObject* SceneObject::CreateDetached(const std::string& name, Transform* parent) {
    std::unique_ptr<SceneObject> obj(new SceneObject(name, nullptr));
    SceneObject* raw = obj.get();
    World::Register(raw, std::move(obj));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

void SceneObject::EnterScene(const std::vector<SceneObject*>& roots, Transform* parent,
                             bool keepLocal) {
    State& s = S();
    Scene* scene = s.creationScene ? s.creationScene : EnsureDefaultScene();
    std::vector<Ref<SceneObject>> placed;
    placed.reserve(roots.size());
    for (SceneObject* r : roots) {
        if (!r || !r->Alive() || r->_scene || r->_transform.Parent()) continue;
        // Held inactive while moving so that no hook runs before every root is in place.
        bool active = r->_activeSelf;
        r->_activeSelf = false;
        SceneObject::ActiveMayChange();
        if (parent)
            r->_transform.SetParent(parent, !keepLocal);
        else
            r->SetSceneRecursive(scene);
        r->_activeSelf = active;
        SceneObject::ActiveMayChange();
        placed.emplace_back(r);
    }
    for (auto& r : placed)
        if (SceneObject* o = r.Get()) o->WakeTree();
}

void SceneObject::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    Transform& root = obj->GetTransform().Root();
    root.Owner().SetSceneRecursive(World::PersistentScene());
}

// World -----------------------------------------------------------------------

void World::Register(SceneObject* obj, std::unique_ptr<SceneObject> owned) {
    State& s = S();
    obj->_registryIndex = s.objects.size();
    s.objects.push_back(std::move(owned));
}

std::unique_ptr<SceneObject> World::TakeOwnership(SceneObject* obj) {
    State& s = S();
    std::size_t i = obj->_registryIndex;
    std::unique_ptr<SceneObject> owned = std::move(s.objects[i]);
    if (i + 1 != s.objects.size()) {
        s.objects[i] = std::move(s.objects.back());
        s.objects[i]->_registryIndex = i;
    }
    s.objects.pop_back();
    return owned;
}

void World::Reset() {
    DestroyAll();
    State& s = S();
    s.scenes.clear();
    s.active = nullptr;
    s.creationScene = nullptr;
    for (auto& v : s.enabled) v.clear();
    s.enabledDirty = false;
    s.frameEndWork = false;
    s.pendingStart.clear();
    s.destroyQueue.clear();
    s.destroyComponents.clear();
    for (auto& r : s.routines)
        if (r.h) r.h.destroy();
    s.routines.clear();
    s.routinesToSweep = false;
    DropHooks([](const Hook&) { return true; });
    s.sceneOps.clear();
    s.loader = nullptr;
    s.fixedAccumulator = 0.0;
    {
        std::lock_guard lock(s.postMutex);
        s.posted.clear();
        s.anyPosted.store(false, std::memory_order_relaxed);
    }
    Time::Reset();
}

void World::DestroyAll() {
    State& s = S();
    // Roots first; DestroyObjectNow takes children with them.
    while (!s.objects.empty()) {
        SceneObject* o = s.objects.back().get();
        DestroyObjectNow(&o->GetTransform().Root().Owner());
    }
}

int World::AddHook(FramePhase phase, std::function<void(float)> fn) {
    State& s = S();
    int id = ++s.nextHook;
    s.hooks[static_cast<std::size_t>(phase)].push_back(
        std::make_unique<Hook>(Hook{id, phase, std::move(fn)}));
    return id;
}

void World::RemoveHook(int id) {
    DropHooks([id](const Hook& h) { return h.id == id; });
}

void World::Post(std::function<void()> fn) {
    State& s = S();
    std::lock_guard lock(s.postMutex);
    s.posted.push_back(std::move(fn));
    s.anyPosted.store(true, std::memory_order_release);
}

void World::EnableComponent(Component& c) {
    State& s = S();
    c._enabledCalled = true;
    if (!c._frameHooksKnown) {
        c._frameHooks = c.FrameHooks();
        c._frameHooksKnown = true;
    }
    // Only components with a per-frame hook are walked every frame.
    for (std::size_t list = 0; c._frameHooks != 0 && list < kFrameLists; ++list) {
        if (!(c._frameHooks & (1u << list))) continue;
        c._listIndex[list] = s.enabled[list].size();
        s.enabled[list].push_back(&c);
    }
    if (!c._started && !c._startPending) {
        c._startPending = true;
        s.pendingStart.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    State& s = S();
    c._enabledCalled = false;
    for (std::size_t list = 0; list < kFrameLists; ++list) {
        std::vector<Component*>& v = s.enabled[list];
        const std::size_t i = c._listIndex[list];
        if (i != kNoSlot && i < v.size() && v[i] == &c) {
            v[i] = nullptr;
            s.enabledDirty = true;
            s.frameEndWork = true;
        }
        c._listIndex[list] = kNoSlot;
    }
    StopRoutines(c);
    c.OnDisable();
}

void World::QueueDestroy(SceneObject* obj) {
    if (obj->_destroying) return;
    obj->_destroying = true;
    State& s = S();
    s.destroyQueue.emplace_back(obj);
    s.frameEndWork = true;
}

void World::QueueDestroy(Component* c) {
    State& s = S();
    s.destroyComponents.emplace_back(c);
    s.frameEndWork = true;
}

namespace {
// An error escaping OnDestroy reaches the engine here: it is logged and destruction goes
// on, so one faulty component cannot leave a half-destroyed tree behind.
void CallOnDestroy(Component& c) {
    try {
        c.OnDestroy();
    } catch (const std::exception& e) {
        Log::Error(std::string("error in OnDestroy of ") + c.TypeName() + " on \"" + c.Name() +
                   "\": " + e.what());
    }
}

void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* ch : o.GetTransform().Children()) CollectSubtree(ch->Owner(), out);
}
}  // namespace

void World::DestroyObjectNow(SceneObject* obj) {
    if (!obj || !obj->Alive()) return;
    // The hooks below may destroy parts of this same tree: inside the walk what they
    // destroy is only marked dead, so the tree's pointers stay valid to the end and a
    // member is skipped once it no longer reads alive.
    Walk walk;
    obj->_destroying = true;
    // The outermost destruction lists the tree in the world's kept buffer, so that it
    // allocates nothing; one started by a hook meanwhile uses its own.
    struct TreeList {
        State& s;
        std::vector<SceneObject*> own;
        bool borrowed;
        explicit TreeList(State& st) : s(st), borrowed(!st.destroyTreeBusy) {
            if (borrowed) s.destroyTreeBusy = true;
        }
        ~TreeList() {
            if (!borrowed) return;
            s.destroyTree.clear();
            s.destroyTreeBusy = false;
        }
        std::vector<SceneObject*>& Get() { return borrowed ? s.destroyTree : own; }
    } list(S());
    std::vector<SceneObject*>& tree = list.Get();
    CollectSubtree(*obj, tree);
    // The tree's members, sorted, for the late-children test below; made only when a
    // freed object still has children (children are freed before their parents, so only
    // a child added by a hook is left then).
    std::vector<SceneObject*> sorted;
    // 1. OnDisable for everything still enabled, top-down.
    for (SceneObject* o : tree) {
        if (!o->Alive()) continue;
        o->_destroying = true;
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->Alive() && c->_enabledCalled) DisableComponent(*c);
        }
    }
    // 2. OnDestroy, deepest first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->Alive()) continue;
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (!c->Alive()) continue;
            StopRoutines(*c);
            if (c->_awoken) {
                c->_awoken = false;
                CallOnDestroy(*c);
            }
        }
    }
    // 3. Free, deepest first, once nothing points at the nodes any more.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->Alive()) continue;
        for (auto& c : o->_components) {
            if (c->_enabledCalled) DisableComponent(*c);  // woken during OnDestroy
            StopRoutines(*c);
        }
        // A hook may have added children late; detach them so they become roots.
        if (!o->GetTransform().Children().empty()) {
            if (sorted.empty()) {
                sorted = tree;
                std::sort(sorted.begin(), sorted.end(), std::less<>{});
            }
            std::vector<Transform*> late = o->GetTransform().Children();
            for (Transform* ch : late) {
                if (!std::binary_search(sorted.begin(), sorted.end(), &ch->Owner(), std::less<>{}))
                    ch->SetParent(nullptr);
            }
        }
        o->GetTransform().DetachFromParent();
        for (auto& c : o->_components) {
            State& s = S();
            if (c->_startPending)
                std::replace(s.pendingStart.begin(), s.pendingStart.end(), c.get(),
                             static_cast<Component*>(nullptr));
        }
        std::unique_ptr<SceneObject> owned = TakeOwnership(o);
        State& st = S();
        if (s_walkDepth > 0) {
            owned->Kill();
            for (auto& c : owned->_components) c->Kill();
            st.graveyard.push_back(std::move(owned));
            s_walkLeftovers = true;
        } else {
            owned.reset();
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c || !c->Alive()) return;
    if (c->_enabledCalled) DisableComponent(*c);
    StopRoutines(*c);
    if (c->_awoken) {
        c->_awoken = false;
        CallOnDestroy(*c);
    }
    if (c->_enabledCalled) DisableComponent(*c);  // woken during OnDestroy
    State& s = S();
    if (c->_startPending)
        std::replace(s.pendingStart.begin(), s.pendingStart.end(), c, static_cast<Component*>(nullptr));
    SceneObject& o = c->Owner();
    if (s_walkDepth > 0) {
        // Erasing now would shift the list a walk may be iterating; erase when it ends.
        c->Kill();
        s.purge.emplace_back(&o);
        s_walkLeftovers = true;
        return;
    }
    auto& v = o._components;
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    if (it != v.end()) v.erase(it);
}

void World::EndWalk() {
    State& s = S();
    s_walkLeftovers = false;
    auto purge = std::move(s.purge);
    s.purge.clear();
    for (auto& r : purge)
        if (SceneObject* o = r.Get())
            std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return !c->Alive(); });
    auto dead = std::move(s.graveyard);
    s.graveyard.clear();
    dead.clear();
}

void World::FlushDestroyed() {
    State& s = S();
    // Destruction hooks may queue more; loop until the queues are empty.
    while (!s.destroyQueue.empty() || !s.destroyComponents.empty()) {
        auto comps = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objs = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.Get()) DestroyObjectNow(o);
    }
}

void World::ForEachObject(const std::function<void(SceneObject&)>& fn) {
    State& s = S();
    // Index loop: fn may create objects (they are visited too) but must not destroy now.
    for (std::size_t i = 0; i < s.objects.size(); ++i) fn(*s.objects[i]);
}

std::size_t World::ObjectCount() { return S().objects.size(); }

// Routines --------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    State& s = S();
    RoutineHandle id = ++s.nextRoutine;
    RoutineEntry entry{routine.Release(), Time::FrameCount()};
    entry.owner = &owner;
    entry.ownerLife = owner.Life();
    entry.id = id;
    s.routines.push_back(std::move(entry));
    s.routinesToSweep = true;  // it may end (or be stopped) before it is first ticked
    std::size_t idx = s.routines.size() - 1;
    s.routines[idx].running = true;
    Routine::Handle h = s.routines[idx].h;
    bool done = Routine::RunFirst(h);
    // The vector may have grown while the routine ran; find the entry again.
    auto it = std::find_if(s.routines.begin(), s.routines.end(), [id](auto& r) { return r.id == id; });
    if (it != s.routines.end()) {
        it->running = false;
        if (done || it->stopped) {
            it->h.destroy();
            it->h = {};
        }
    }
    return id;
}

void World::StopRoutine(Component& owner, RoutineHandle id) {
    State& s = S();
    for (auto& r : s.routines) {
        if (r.id != id || r.owner != &owner || !r.h) continue;
        r.stopped = true;
        if (!r.running) {
            r.h.destroy();
            r.h = {};
            s.routinesToSweep = true;
        }
    }
}

void World::StopRoutines(Component& owner) {
    State& s = S();
    for (auto& r : s.routines) {
        if (r.owner != &owner || !r.h) continue;
        r.stopped = true;
        if (!r.running) {
            r.h.destroy();
            r.h = {};
            s.routinesToSweep = true;
        }
    }
}

int World::CountRoutines(const Component& owner) {
    int n = 0;
    for (auto& r : S().routines) n += (r.owner == &owner && r.h && !r.stopped) ? 1 : 0;
    return n;
}

namespace {
// Apart from the tick: routines end in few frames.
[[gnu::noinline]] void SweepRoutines(State& s) {
    s.routinesToSweep = false;
    std::erase_if(s.routines, [&s](const RoutineEntry& r) {
        if (r.h || !r.running) return !r.h;
        s.routinesToSweep = true;  // still running: swept when it returns
        return false;
    });
}

void TickRoutines(State& s) {
    const std::size_t n = s.routines.size();
    if (n == 0) return;
    const std::int64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = s.routines[i];
        const Routine::Handle h = e.h;
        if (!h || e.stopped || e.startFrame == frame) continue;
        // Read for each entry: the routine ticked before may have changed what it counts.
        const std::uint64_t state = Object::StateChanges();
        if (e.activeAt != state) [[unlikely]] {
            // IsActiveAndEnabled, inlined: the owner is alive, so it has an object.
            if (!e.ownerLife->alive || !e.owner->Enabled() ||
                !WorldAccess::LiveOwnerActive(*e.owner))
                continue;
            e.activeAt = state;
        }
        e.running = true;
        bool done = Routine::Tick(h);
        RoutineEntry& after = s.routines[i];  // may have moved
        after.running = false;
        if (done || after.stopped) {
            after.h.destroy();
            after.h = {};
            s.routinesToSweep = true;
        }
    }
    if (s.routinesToSweep) SweepRoutines(s);
}

// Apart from the frame: components wait for Start only in the frames after they came.
[[gnu::noinline]] void RunPendingStartsNow(State& s) {
    auto pending = std::move(s.pendingStart);
    s.pendingStart.clear();
    for (Component* c : pending)
        if (c) WorldAccess::ClearStartPending(*c);
    for (Component* c : pending) {
        if (!c || WorldAccess::Started(*c)) continue;
        if (!c->IsActiveAndEnabled()) continue;  // starts when next enabled
        WorldAccess::RunStart(*c);
    }
}

// Apart from the frame: work is seldom posted.
[[gnu::noinline]] void RunPosted(State& s) {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(s.postMutex);
        posted.swap(s.posted);
        s.anyPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& fn : posted) fn();
}
}  // namespace

// Apart from the frame: scenes are seldom loaded or unloaded.
void World::RunSceneOps() {
    State& s = S();
    auto ops = std::move(s.sceneOps);
    s.sceneOps.clear();
    for (auto& op : ops) {
        if (op.load) {
            Scene* sc = LoadScene(op.name, op.additive);
            op.op->failed = sc == nullptr;
        } else if (Scene* sc = GetSceneByName(op.name)) {
            for (SceneObject* r : sc->GetRootObjects()) QueueDestroy(r);
            FlushDestroyed();
            if (s.active == sc) s.active = nullptr;
            sc->_loaded = false;
            std::erase_if(s.scenes, [sc](auto& p) { return p.get() == sc; });
            if (!s.active) {
                for (auto& p : s.scenes)
                    if (!p->_persistent) {
                        s.active = p.get();
                        break;
                    }
            }
        } else {
            op.op->failed = true;
        }
        op.op->isDone = true;
    }
}

// Frame -----------------------------------------------------------------------

// Apart from the frame: most frames load nothing, destroy nothing and disable nothing.
// What it starts and queues anew sets the flag again, for the next frame's end.
[[gnu::noinline]] void World::FinishFrameWork() {
    State& s = S();
    s.frameEndWork = false;
    if (!s.sceneOps.empty()) RunSceneOps();
    if (!s.destroyQueue.empty() || !s.destroyComponents.empty()) FlushDestroyed();
    CompactEnabled(s);
}

// The steady frame (no starts, no disabling, no posted work, no scene loads, nothing
// destroyed) runs only the hooks and the frame lists; the rest is looked at with one test.
void World::Frame(float unscaledDelta) {
    State& s = S();
    Time::BeginFrame(unscaledDelta);
    RunHooks(s, FramePhase::Input, unscaledDelta);
    if (!s.pendingStart.empty()) {
        Walk walk;
        RunPendingStartsNow(s);
    }

    const float step = Time::FixedDeltaTime();
    s.fixedAccumulator += static_cast<double>(Time::DeltaTime());
    int steps = 0;
    // At most 10 steps in one frame, so that a long stall cannot snowball.
    while (s.fixedAccumulator + 1e-9 >= step && steps < 10) {
        s.fixedAccumulator -= step;
        ++steps;
        Walk walk;
        ForEachEnabled<kFixedUpdateHook, 4>(s, [](Component& c) { c.FixedUpdate(); });
        RunHooks(s, FramePhase::FixedStep, step);
    }
    if (steps == 10) s.fixedAccumulator = 0.0;

    {
        Walk walk;
        ForEachEnabled<kUpdateHook, 8>(s, [](Component& c) { c.Update(); });
        TickRoutines(s);
        ForEachEnabled<kLateUpdateHook, 4>(s, [](Component& c) { c.LateUpdate(); });
    }
    CompactEnabled(s);

    // An empty walk would change nothing: the walk above has freed what it kept.
    if (!s.hooks[static_cast<std::size_t>(FramePhase::MainThread)].empty() ||
        s.anyPosted.load(std::memory_order_acquire)) [[unlikely]] {
        Walk walk;
        RunHooks(s, FramePhase::MainThread, unscaledDelta);
        if (s.anyPosted.load(std::memory_order_acquire)) RunPosted(s);
    }

    if (s.frameEndWork) [[unlikely]]
        FinishFrameWork();
    RunHooks(s, FramePhase::Render, unscaledDelta);
}

// Scenes ----------------------------------------------------------------------

void World::SetSceneLoader(SceneLoader loader) { S().loader = std::move(loader); }

Scene* World::LoadScene(const std::string& name, bool additive) {
    State& s = S();
    if (!additive) {
        for (auto& sc : s.scenes) {
            if (sc->_persistent) continue;
            for (SceneObject* r : sc->GetRootObjects()) DestroyObjectNow(r);
        }
        std::erase_if(s.scenes, [](auto& p) { return !p->_persistent; });
        s.active = nullptr;
    }
    auto sc = std::make_unique<Scene>();
    sc->_name = name;
    Scene* raw = sc.get();
    s.scenes.push_back(std::move(sc));
    Scene* prevCreation = s.creationScene;
    s.creationScene = raw;
    bool ok = s.loader ? s.loader(*raw, name) : false;
    s.creationScene = prevCreation;
    if (!ok) {
        Log::Error("scene '" + name + "' could not be loaded");
        for (SceneObject* r : raw->GetRootObjects()) DestroyObjectNow(r);
        std::erase_if(s.scenes, [raw](auto& p) { return p.get() == raw; });
        return nullptr;
    }
    raw->_loaded = true;
    if (!s.active || !additive) s.active = raw;
    return raw;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, bool additive) {
    auto op = std::make_shared<AsyncOperation>();
    State& s = S();
    s.sceneOps.push_back({name, true, additive, op});
    s.frameEndWork = true;
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    State& s = S();
    s.sceneOps.push_back({name, false, false, op});
    s.frameEndWork = true;
    return op;
}

Scene* World::GetSceneByName(const std::string& name) {
    for (auto& sc : S().scenes)
        if (sc->_name == name && !sc->_persistent) return sc.get();
    return nullptr;
}

Scene* World::ActiveScene() { return EnsureDefaultScene(); }

void World::SetActiveScene(Scene* scene) {
    if (scene) S().active = scene;
}

std::vector<Scene*> World::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& sc : S().scenes)
        if (!sc->_persistent) out.push_back(sc.get());
    return out;
}

Scene* World::PersistentScene() {
    State& s = S();
    for (auto& sc : s.scenes)
        if (sc->_persistent) return sc.get();
    auto sc = std::make_unique<Scene>();
    sc->_name = "DontDestroyOnLoad";
    sc->_persistent = true;
    sc->_loaded = true;
    Scene* raw = sc.get();
    s.scenes.push_back(std::move(sc));
    return raw;
}

// Application notices ---------------------------------------------------------

namespace {
template <typename F>
void ForAllLiveComponents(F&& f) {
    World::Walk walk;
    std::vector<Ref<Component>> all;
    World::ForEachObject([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (auto& c : o.Components())
            if (c->Alive() && c->Enabled()) all.emplace_back(c.get());
    });
    for (auto& r : all)
        if (Component* c = r.Get()) f(*c);
}
}  // namespace

void World::SendApplicationFocus(bool hasFocus) {
    ForAllLiveComponents([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SendApplicationPause(bool paused) {
    ForAllLiveComponents([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForAllLiveComponents([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
