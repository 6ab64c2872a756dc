// Objects switched off by a hook while their parent is being switched off: their components
// are disabled like every other part of the tree, and enabled again when switched back on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::SceneObject;

class Noter : public engine::Component {
public:
    std::vector<std::string>* calls = nullptr;
    std::string tag;
    std::function<void()> onDisable;
    // Set after AddComponent, which already enables the component.
    void OnEnable() override {
        if (calls) calls->push_back(tag + ".OnEnable");
    }
    void OnDisable() override {
        if (calls) calls->push_back(tag + ".OnDisable");
        if (onDisable) onDisable();
    }
};

class HookDeactivation : public testing_support::EngineTest {
protected:
    std::vector<std::string> calls;
    Noter* Add(SceneObject* o, const std::string& tag) {
        auto* n = o->AddComponent<Noter>();
        n->calls = &calls;
        n->tag = tag;
        return n;
    }
};

TEST_F(HookDeactivation, ChildSwitchedOffFromTheParentsOnDisableIsDisabledToo) {
    // panel > gift > prize: the panel's hook switches the gift off, the gift's the prize.
    SceneObject* panel = SceneObject::Create("panel");
    SceneObject* gift = SceneObject::Create("gift", &panel->GetTransform());
    SceneObject* prize = SceneObject::Create("prize", &gift->GetTransform());
    Add(panel, "panel")->onDisable = [gift] { gift->SetActive(false); };
    Add(gift, "gift")->onDisable = [prize] { prize->SetActive(false); };
    Add(prize, "prize");
    calls.clear();

    panel->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel.OnDisable", "gift.OnDisable", "prize.OnDisable"}));
    EXPECT_FALSE(gift->ActiveSelf());
    EXPECT_FALSE(prize->ActiveSelf());

    calls.clear();
    panel->SetActive(true);
    gift->SetActive(true);
    prize->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel.OnEnable", "gift.OnEnable", "prize.OnEnable"}));
}

TEST_F(HookDeactivation, SwitchingOffAnObjectAlreadyOffChangesNothing) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->GetTransform());
    Add(child, "child");
    parent->SetActive(false);
    calls.clear();
    child->SetActive(false);
    child->SetActive(true);
    child->SetActive(false);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_TRUE(calls.empty());
    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnEnable"}));
}

}  // namespace
