/*
 * Checks when component hooks run, and in what order, as objects are enabled, updated, destroyed
 * and moved between scenes. Recording components append "tag.Hook" strings to one shared trace,
 * which the fixture owns and the tests compare with the expected sequence after running frames or
 * changing the tree. Later tests use small components that destroy, move or load things from
 * inside a hook, to show that the walk in progress copes with the change. Ref handles tell whether
 * an object still exists, where a plain pointer would dangle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using engine::Component;
using engine::SceneObject;

namespace {

// Components have no link to the fixture, so they reach its trace through this pointer. It is null
// outside a running test, and the hooks that write to it check for that.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    // Still empty while AddComponent runs, so hooks called from there are noted without a name, as
    // ".Awake". Add clears them away.
    std::string tag;
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public testing_support::EngineTest {
protected:
    std::vector<std::string> calls;
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    // The base teardown goes first, while g_calls still points at a live vector, so hooks that run
    // during it can write their notes.
    void TearDown() override {
        EngineTest::TearDown();
        g_calls = nullptr;
    }
    // Clears the whole trace, not just the notes of the new component. A test that adds several
    // components therefore starts with an empty trace after the last Add, but must not call Add
    // between an action and the check of its notes.
    Recorder* Add(SceneObject* o, const std::string& tag) {
        auto* r = o->AddComponent<Recorder>();
        r->tag = tag;
        calls.clear();
        return r;
    }
};

TEST_F(Lifecycle, FrameOrderStartsBeforeFirstFixedUpdate) {
    SceneObject* o = SceneObject::Create("a");
    Add(o, "a");
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update",
                                               "a.LateUpdate"}));
}

// A declared type with one hook, a declared type with none, and an undeclared subclass.
class UpdateOnly : public Component {
public:
    // The declaration lets FrameHooks report just the hooks that the type overrides. A subclass
    // without its own declaration, such as LateToo, reports all of them, so its extra overrides
    // are not missed.
    ENGINE_COMPONENT(UpdateOnly)
    std::string tag;
    void Update() override {
        if (g_calls) g_calls->push_back(tag + ".Update");
    }
};
class Quiet : public Component {
public:
    ENGINE_COMPONENT(Quiet)
};
class LateToo : public UpdateOnly {
public:
    void LateUpdate() override {
        if (g_calls) g_calls->push_back(tag + ".LateUpdate");
    }
};

TEST_F(Lifecycle, FrameHooksReachEveryOverrideInEnableOrder) {
    SceneObject* o = SceneObject::Create("o");
    auto* x = o->AddComponent<UpdateOnly>();
    x->tag = "x";
    auto* quiet = o->AddComponent<Quiet>();
    // The order of adding is the order of enabling, and each walk follows it: x, y, z in Update,
    // then y, z in LateUpdate. Only y notes Start and FixedUpdate, since x and z do not override
    // them with a note.
    Add(o, "y");
    auto* z = o->AddComponent<LateToo>();
    z->tag = "z";
    EXPECT_EQ(x->FrameHooks(), engine::kUpdateHook);
    EXPECT_EQ(quiet->FrameHooks(), 0u);
    EXPECT_EQ(z->FrameHooks(), engine::kAllFrameHooks);
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"y.Start", "y.FixedUpdate", "x.Update", "y.Update",
                                               "z.Update", "y.LateUpdate", "z.LateUpdate"}));
    // A component without hooks goes off and on again among the others.
    quiet->SetEnabled(false);
    // quiet is in none of the walks, so leaving, returning and being destroyed must not shift or
    // drop its neighbours; the second frame gives the same order, less y.Start.
    quiet->SetEnabled(true);
    SceneObject::DestroyImmediate(quiet);
    calls.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"y.FixedUpdate", "x.Update", "y.Update", "z.Update",
                                               "y.LateUpdate", "z.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingEnablesOnce) {
    SceneObject* p = SceneObject::Create("p");
    SceneObject* c = SceneObject::Create("c", &p->GetTransform());
    Add(p, "p");
    Add(c, "c");
    calls.clear();
    p->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    calls.clear();
    // This still clears the child's own active flag. That is why switching p on again enables p
    // alone, and c needs its own SetActive(true) below.
    c->SetActive(false);  // already inactive in hierarchy: no notice
    p->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable"}));
    calls.clear();
    c->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesOnFirstEnable) {
    SceneObject* o = SceneObject::Create("o");
    o->SetActive(false);
    Recorder* r = Add(o, "r");
    // Two things now hold Awake back, the inactive object and the disabled component. Activating
    // the object removes only the first, so the trace stays empty until SetEnabled(true).
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, DestroyWaitsForFrameEndDestroyImmediateDoesNot) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* child = SceneObject::Create("child", &a->GetTransform());
    Add(a, "a");
    Add(child, "child");
    engine::Ref<SceneObject> ra(a), rc(child);
    Frames(1);
    calls.clear();
    SceneObject::Destroy(a);
    // Destroy only queues the object: it stays reachable and no hook has run yet. FlushDestroyed
    // does by hand what the end of a frame would do.
    EXPECT_TRUE(ra);
    EXPECT_TRUE(calls.empty());
    engine::World::FlushDestroyed();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // The two passes run in opposite directions: OnDisable from the parent down, OnDestroy from
    // the child up.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "child.OnDisable",
                                               "child.OnDestroy", "a.OnDestroy"}));

    SceneObject* b = SceneObject::Create("b");
    Add(b, "b");
    engine::Ref<SceneObject> rb(b);
    SceneObject::DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
}

// Destroying another object from inside Update must neither crash nor update it again.
class Killer : public Component {
public:
    engine::Ref<SceneObject> victim;
    bool immediate = false;
    void Update() override {
        // The Ref reads empty once the victim is gone, so later frames do not destroy it a second
        // time.
        if (!victim) return;
        if (immediate) SceneObject::DestroyImmediate(victim.Get());
        else SceneObject::Destroy(victim.Get());
    }
};

class Counter : public Component {
public:
    // Must be set before the first Update, which writes through it without a null check.
    int* updates = nullptr;
    void Update() override { ++*updates; }
};

TEST_F(Lifecycle, DestroyingAnotherObjectDuringUpdateIsSafe) {
    for (bool immediate : {false, true}) {
        // Clears out the killer left by the previous pass, so that the object count of 1 below
        // holds for both.
        engine::World::Reset();
        int updates = 0;
        SceneObject* k = SceneObject::Create("killer");
        SceneObject* v = SceneObject::Create("victim");
        auto* killer = k->AddComponent<Killer>();
        v->AddComponent<Counter>()->updates = &updates;
        killer->victim = v;
        killer->immediate = immediate;
        Frames(3);
        // The killer was enabled first and acts before the victim's Update. Destroyed at once, the
        // victim is never updated; queued for the end of the frame, it may still get that frame's
        // Update, hence at most 1.
        EXPECT_LE(updates, 1) << "immediate=" << immediate;
        EXPECT_EQ(engine::World::ObjectCount(), 1u);
    }
}

TEST_F(Lifecycle, RefReadsEmptyAfterComponentDestroyed) {
    SceneObject* o = SceneObject::Create("o");
    engine::Ref<Recorder> r(Add(o, "r"));
    // The base-typed handle is made from the first one and must read empty along with it.
    // Destroying a component leaves its object alive with an empty component list.
    engine::Ref<Component> asBase = r;
    SceneObject::DestroyImmediate(r.Get());
    EXPECT_FALSE(r);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(o->Components().empty());
}

TEST_F(Lifecycle, PersistentObjectSurvivesSceneUnload) {
    engine::World::SetSceneLoader([](engine::Scene&, const std::string& name) {
        SceneObject::Create(name + "-root");
        return true;
    });
    engine::World::LoadScene("first");
    SceneObject* keep = SceneObject::Create("keep");
    SceneObject::DontDestroyOnLoad(keep);
    engine::Ref<SceneObject> rk(keep);
    auto op = engine::World::LoadSceneAsync("second", true);
    // An asynchronous load is only requested here; it is carried out in the course of the next
    // frame, and unloading below works the same way.
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(SceneObject::Find("second-root"), nullptr);
    auto unload = engine::World::UnloadSceneAsync("first");
    Frames(1);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(SceneObject::Find("first-root"), nullptr);
    // With false the new scene replaces what was loaded, so second-root goes, while keep stays
    // because of DontDestroyOnLoad.
    engine::World::LoadScene("third", false);
    EXPECT_TRUE(rk);
    EXPECT_EQ(SceneObject::Find("second-root"), nullptr);
}

}  // namespace

namespace {

// Destroys its own object at once from a hook, as a duplicate singleton does in Awake.
class SelfDestroyer : public engine::Component {
public:
    // Has to be set before Awake runs, so a test that wants the Update case adds the component to
    // an inactive object first.
    bool inAwake = true;
    void Awake() override {
        if (inAwake) SceneObject::DestroyImmediate(&Owner());
    }
    void Update() override {
        if (!inAwake) SceneObject::DestroyImmediate(&Owner());
    }
};

class SiblingKiller : public engine::Component {
public:
    engine::Ref<engine::Component> sibling;
    // Removes a component from the very object whose components are being woken, so the list
    // changes under the walk.
    void OnEnable() override {
        if (sibling) SceneObject::DestroyImmediate(sibling.Get());
    }
};

TEST_F(Lifecycle, DestroyingItsOwnObjectFromAHookIsSafe) {
    SceneObject* parent = SceneObject::Create("parent");
    // Under an inactive parent nothing wakes while the tree is built, so both children meet their
    // first Awake inside the single SetActive(true) below.
    parent->SetActive(false);
    SceneObject* a = SceneObject::Create("a", &parent->GetTransform());
    a->AddComponent<SelfDestroyer>();
    Recorder* after = a->AddComponent<Recorder>();
    after->tag = "after";
    SceneObject* b = SceneObject::Create("b", &parent->GetTransform());
    Recorder* sib = b->AddComponent<Recorder>();
    sib->tag = "b";
    engine::Ref<SceneObject> ra(a);
    calls.clear();
    parent->SetActive(true);  // a destroys itself in Awake; b still wakes
    EXPECT_FALSE(ra);
    // The recorder named "after" sat behind the destroyer on the same object and never woke, so it
    // leaves no note at all, not even OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));

    SceneObject* c = SceneObject::Create("c");
    c->SetActive(false);
    c->AddComponent<SelfDestroyer>()->inAwake = false;
    c->SetActive(true);
    engine::Ref<SceneObject> rc(c);
    Frames(2);
    EXPECT_FALSE(rc);

    SceneObject* d = SceneObject::Create("d");
    d->SetActive(false);
    auto* killer = d->AddComponent<SiblingKiller>();
    Recorder* victim = d->AddComponent<Recorder>();
    victim->tag = "victim";
    Recorder* last = d->AddComponent<Recorder>();
    last->tag = "last";
    killer->sibling = victim;
    calls.clear();
    d->SetActive(true);
    // victim was destroyed before its turn and leaves no notes. The walk must go on to last
    // without skipping it, and the object keeps two components, the killer and last.
    EXPECT_EQ(calls, (std::vector<std::string>{"last.Awake", "last.OnEnable"}));
    EXPECT_EQ(d->Components().size(), 2u);
}

// Runs a given action when destroyed.
class OnDestroyAction : public engine::Component {
public:
    std::function<void()> action;
    void OnDestroy() override {
        if (action) action();
    }
};

// While a tree is destroyed, a child added from a hook survives as a root, and a member of
// the tree moved under another member goes with the tree.
TEST_F(Lifecycle, DestroyedTreeKeepsLateChildrenAndFreesMovedMembers) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* p = SceneObject::Create("p", &root->GetTransform());
    SceneObject* a = SceneObject::Create("a", &p->GetTransform());
    SceneObject* q = SceneObject::Create("q", &root->GetTransform());
    SceneObject* outsider = SceneObject::Create("outsider");
    engine::Ref<SceneObject> rRoot(root), rP(p), rA(a), rQ(q), rOut(outsider);
    // q is destroyed first (deepest and last first): it takes a in and adopts the outsider.
    q->AddComponent<OnDestroyAction>()->action = [&] {
        // At this point a leaves p, which is itself about to be destroyed, for q, whose
        // destruction has already begun. It must still be freed exactly as a member of the tree.
        a->GetTransform().SetParent(&q->GetTransform());
        outsider->GetTransform().SetParent(&q->GetTransform());
    };
    SceneObject::DestroyImmediate(root);
    EXPECT_FALSE(rRoot);
    EXPECT_FALSE(rP);
    EXPECT_FALSE(rA);
    EXPECT_FALSE(rQ);
    ASSERT_TRUE(rOut);
    // The outsider joined after the destruction began, so it is detached rather than freed. The
    // extra frame below shows that it was not queued for later either.
    EXPECT_EQ(outsider->GetTransform().Parent(), nullptr);
    Frames(1);
    EXPECT_TRUE(rOut);
}

// A hook that destroys another member of the tree being destroyed takes that member's
// subtree down at once, each component once; the outer destruction skips what is gone and
// finishes the rest in its order, and the next destruction starts afresh.
TEST_F(Lifecycle, HookDestroyingPartOfTheDyingTreeCallsEachHookOnce) {
    for (int round = 0; round < 2; ++round) {
        SceneObject* root = SceneObject::Create("root");
        SceneObject* a = SceneObject::Create("a", &root->GetTransform());
        SceneObject* b = SceneObject::Create("b", &root->GetTransform());
        SceneObject* b1 = SceneObject::Create("b1", &b->GetTransform());
        SceneObject* c = SceneObject::Create("c", &root->GetTransform());
        Add(root, "root");
        Add(a, "a");
        Add(b, "b");
        Add(b1, "b1");
        Add(c, "c");
        // c goes first (deepest and last first) and takes b's subtree with it.
        c->AddComponent<OnDestroyAction>()->action = [this, b] {
            SceneObject::DestroyImmediate(b);
            calls.push_back("c.after");
        };
        engine::Ref<SceneObject> refs[] = {root, a, b, b1, c};
        calls.clear();
        SceneObject::DestroyImmediate(root);
        EXPECT_EQ(calls, (std::vector<std::string>{"root.OnDisable", "a.OnDisable", "b.OnDisable",
                                                   "b1.OnDisable", "c.OnDisable", "c.OnDestroy",
                                                   "b1.OnDestroy", "b.OnDestroy", "c.after",
                                                   "a.OnDestroy", "root.OnDestroy"}))
            << "round " << round;
        for (const auto& r : refs) EXPECT_FALSE(r) << "round " << round;
        EXPECT_EQ(engine::World::ObjectCount(), 0u) << "round " << round;
    }
}

// What a hook asks for while the end of a frame destroys things is done, none of it lost:
// more destruction at once, a scene load at the next frame's end, and a component switched
// off is left out of the frame lists while the one after it still runs.
TEST_F(Lifecycle, WorkAskedForAtTheEndOfAFrameIsDoneNotLost) {
    engine::World::SetSceneLoader([](engine::Scene&, const std::string& name) {
        SceneObject::Create(name + "-root");
        return true;
    });
    SceneObject* doomed = SceneObject::Create("doomed");
    SceneObject* other = SceneObject::Create("other");
    SceneObject* host = SceneObject::Create("host");
    Recorder* a = Add(host, "a");
    Add(host, "b");
    std::shared_ptr<engine::AsyncOperation> op;
    // Captures locals by reference, which works because the action runs inside the second Frames
    // call, while they are all still alive.
    doomed->AddComponent<OnDestroyAction>()->action = [&] {
        SceneObject::Destroy(other);
        a->SetEnabled(false);
        op = engine::World::LoadSceneAsync("later", true);
    };
    engine::Ref<SceneObject> rDoomed(doomed), rOther(other);
    // Lets a and b start and run one normal frame, so that both are in the frame lists when the
    // hook disables a.
    Frames(1);
    SceneObject::Destroy(doomed);
    Frames(1);
    EXPECT_FALSE(rDoomed);
    // other was queued while the queue was already being emptied, and still goes at the end of the
    // same frame. The scene load waits one frame more, so op exists but is not done.
    EXPECT_FALSE(rOther);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    calls.clear();
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(SceneObject::Find("later-root"), nullptr);
    std::vector<std::string> updates;
    // The dot matters: "b.FixedUpdate" ends with "Update" but not with ".Update", so fixed steps
    // are left out of the comparison.
    for (const std::string& c : calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"b.Update"}));
}

}  // namespace
