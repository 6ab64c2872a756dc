// A child switched off by a hook while its parent is being switched off still gets its
// OnDisable, and its OnEnable again when both are switched back on.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
