// A child switched off by a hook while its parent is being switched off still gets its
// OnDisable, and its OnEnable again when both are switched back on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

namespace {

std::vector<std::string> g_calls;

class Probe : public engine::Component {
public:
    std::string name;
    void OnEnable() override { g_calls.push_back(name + " on"); }
    void OnDisable() override { g_calls.push_back(name + " off"); }
};

/// Switches its target off when it is disabled, and on when it is enabled.
class Follower : public Probe {
public:
    engine::Ref<engine::SceneObject> target;
    void OnEnable() override {
        Probe::OnEnable();
        if (target) target->SetActive(true);
    }
    void OnDisable() override {
        Probe::OnDisable();
        if (target) target->SetActive(false);
    }
};

using SceneObjectActiveTest = testing_support::EngineTest;

TEST_F(SceneObjectActiveTest, AChildSwitchedOffDuringItsParentsSwitchOffIsDisabledAndComesBack) {
    g_calls.clear();
    auto* parent = engine::SceneObject::Create("Parent");
    auto* child = engine::SceneObject::Create("Child", &parent->GetTransform());
    auto* grandchild = engine::SceneObject::Create("Grandchild", &child->GetTransform());
    auto* follower = parent->AddComponent<Follower>();
    follower->name = "parent";
    child->AddComponent<Probe>()->name = "child";
    grandchild->AddComponent<Probe>()->name = "grandchild";
    follower->target = child;
    g_calls.clear();

    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent off", "child off", "grandchild off"}));
    EXPECT_FALSE(child->ActiveSelf());

    g_calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent on", "child on", "grandchild on"}));

    // Destroying now disables each part once more, not twice.
    g_calls.clear();
    engine::SceneObject::DestroyImmediate(parent);
    std::sort(g_calls.begin(), g_calls.end());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child off", "grandchild off", "parent off"}));
}


// ActiveInHierarchy keeps its parent walk between changes: every change that can alter the
// answer (an active flag anywhere up the chain, a parent, a scene, destruction) is seen by
// objects that were asked before it.
TEST_F(SceneObjectActiveTest, ActiveInHierarchyFollowsEveryChangeAfterBeingAsked) {
    auto* root = engine::SceneObject::Create("Root");
    auto* mid = engine::SceneObject::Create("Mid", &root->GetTransform());
    auto* leaf = engine::SceneObject::Create("Leaf", &mid->GetTransform());
    auto* other = engine::SceneObject::Create("Other");
    auto* probe = leaf->AddComponent<Probe>();
    auto ask = [&] {
        return std::vector<bool>{root->ActiveInHierarchy(), mid->ActiveInHierarchy(),
                                 leaf->ActiveInHierarchy(), probe->IsActiveAndEnabled()};
    };
    using V = std::vector<bool>;
    EXPECT_EQ(ask(), (V{true, true, true, true}));

    root->SetActive(false);  // two levels up
    EXPECT_EQ(ask(), (V{false, false, false, false}));
    root->SetActive(true);
    EXPECT_EQ(ask(), (V{true, true, true, true}));

    other->SetActive(false);
    leaf->GetTransform().SetParent(&other->GetTransform());  // under an inactive parent
    EXPECT_EQ(ask(), (V{true, true, false, false}));
    other->SetActive(true);
    EXPECT_EQ(ask(), (V{true, true, true, true}));
    other->SetActive(false);
    leaf->GetTransform().SetParent(nullptr);  // out again, a root of its own
    EXPECT_EQ(ask(), (V{true, true, true, true}));
    leaf->GetTransform().SetParent(&mid->GetTransform());

    probe->SetEnabled(false);
    EXPECT_EQ(ask(), (V{true, true, true, false}));
    probe->SetEnabled(true);

    // A detached copy is never active; placed in the scene it is.
    auto* loose = engine::SceneObject::CreateDetached("Loose");
    auto* looseChild = engine::SceneObject::CreateDetached("LooseChild", &loose->GetTransform());
    EXPECT_FALSE(looseChild->ActiveInHierarchy());
    engine::SceneObject::EnterScene({loose});
    EXPECT_TRUE(looseChild->ActiveInHierarchy());

    // Destroyed at once inside a walk: the memory stays, the answer turns false.
    {
        engine::World::Walk walk;
        engine::SceneObject::DestroyImmediate(mid);
        EXPECT_EQ(ask(), (V{true, false, false, false}));
    }
    EXPECT_TRUE(root->ActiveInHierarchy());
}

/// Runs a hook of the test's choosing when it is enabled.
class Actor : public Probe {
public:
    std::function<void()> onEnable;
    void OnEnable() override {
        Probe::OnEnable();
        if (onEnable) onEnable();
    }
};

// Switching a tree on walks its children from handles taken first; walks started by hooks
// inside it (another tree switched on, a sibling destroyed) take theirs above and leave the
// outer walk's handles as they were, and nothing of one switch-on is left for the next.
TEST_F(SceneObjectActiveTest, WalksStartedByHooksInsideAWalkLeaveItsChildrenInPlace) {
    g_calls.clear();
    auto make = [](const std::string& name, engine::SceneObject* parent) {
        auto* o = engine::SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        o->AddComponent<Actor>()->name = name;
        return o;
    };
    auto* root = make("root", nullptr);
    auto* a = make("a", root);
    make("a1", a);
    auto* b = make("b", root);
    make("b1", b);
    auto* c = make("c", root);
    make("c1", c);
    make("d", root);
    auto* other = make("x", nullptr);
    make("x1", other);
    make("x2", other);
    other->SetActive(false);
    root->SetActive(false);

    a->GetComponent<Actor>()->onEnable = [&] {
        other->SetActive(true);
        engine::SceneObject::DestroyImmediate(c);
    };
    g_calls.clear();
    root->SetActive(true);
    using V = std::vector<std::string>;
    EXPECT_EQ(g_calls, (V{"root on", "a on", "x on", "x1 on", "x2 on", "a1 on", "b on", "b1 on",
                          "d on"}));

    a->GetComponent<Actor>()->onEnable = nullptr;
    root->SetActive(false);
    g_calls.clear();
    root->SetActive(true);
    EXPECT_EQ(g_calls, (V{"root on", "a on", "a1 on", "b on", "b1 on", "d on"}));
}

}  // namespace
