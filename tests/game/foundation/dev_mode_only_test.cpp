// Developer-only objects: switched off for good in the shipped build, left alone in the
// developer build. Compiled in both builds; each checks its own side.
#include "game/foundation/dev_mode_only.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/foundation/dev_mode.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::SceneObject;

/// Counts the lifecycle calls of the object it is on.
class WakeProbe : public engine::Component {
public:
    // Stays at 0 for an object that is switched off before its turn to wake comes.
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    int awakes = 0;
    int enables = 0;
};

// Builds the small tree from a template and hands out a copy. The template is kept until TearDown,
// so MakeTools is meant for one call per test.
class DevModeOnlyTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        if (_proto) SceneObject::DestroyImmediate(_proto);
        EngineTest::TearDown();
    }
    /// A copy of a tree "Parent" > "Tools" (DevModeOnly, a label) > "Row" (a label); the
    /// parent starts active or not.
    SceneObject* MakeTools(bool parentActive) {
        engine::ContentError err;
        _proto = engine::TemplateLoader::Build(
            R"({"name": "Parent", "active": )" + std::string(parentActive ? "true" : "false") +
                R"(, "children": [{"name": "Tools",
                  "components": [{"type": "DevModeOnly"}, {"type": "Label"}],
                  "children": [{"name": "Row", "components": [{"type": "Label"}]}]}]})",
            "tools.json", err);
        EXPECT_NE(_proto, nullptr) << err.Text();
        return _proto ? engine::Instantiate(_proto, nullptr) : nullptr;
    }
    // A wrong index throws from at() and fails the test instead of reading past the children.
    static SceneObject* Child(SceneObject& o, std::size_t i) {
        return &o.GetTransform().Children().at(i)->Owner();
    }

private:
    SceneObject* _proto = nullptr;
};

// Every way something may switch a developer-only object on.
struct Activation {
    const char* name;
    // False delays the waking of the marker until the action switches the parent on.
    bool parentActive;
    // Gets the parent and the marked object of the copy, and runs after the copy has been made.
    std::function<void(SceneObject& parent, SceneObject& tools)> act;
};

class DevModeOnlyActivation : public DevModeOnlyTest, public testing::WithParamInterface<Activation> {};

// Runs one way of switching the object on, then checks the side that belongs to this build:
// everything visible in the developer build, nothing in the shipped one.
TEST_P(DevModeOnlyActivation, IsOffInTheShippedBuildWhateverSwitchesItOn) {
    SceneObject* parent = MakeTools(GetParam().parentActive);
    ASSERT_NE(parent, nullptr);
    SceneObject* tools = Child(*parent, 0);
    SceneObject* row = Child(*tools, 0);
    GetParam().act(*parent, *tools);
    Frames(2);
    // Outside a template both branches are still compiled, so neither build can break the other's
    // checks unnoticed.
    if constexpr (kelvane::DevMode::On) {
        EXPECT_TRUE(tools->ActiveInHierarchy());
        EXPECT_TRUE(row->ActiveInHierarchy());
    } else {
        EXPECT_FALSE(tools->ActiveSelf());
        // The row carries no marker and its own switch stays on; it is off only through its
        // parent, so ActiveSelf() would say nothing here.
        EXPECT_FALSE(row->ActiveInHierarchy());
        EXPECT_FALSE(row->GetComponent<engine::Label>()->IsActiveAndEnabled());
    }
}

// The first case does nothing, since creating the copy is itself a way of switching on. The others
// try again through the object, its parent and the marker, and those that end with SetActive(true)
// on the object ask for it directly.
INSTANTIATE_TEST_SUITE_P(
    Ways, DevModeOnlyActivation,
    testing::Values(Activation{"Created", true, [](SceneObject&, SceneObject&) {}},
                    Activation{"SwitchedOnAgain", true, [](SceneObject&, SceneObject& t) { t.SetActive(true); }},
                    Activation{"SwitchedOffAndOn", true,
                               [](SceneObject&, SceneObject& t) {
                                   t.SetActive(false);
                                   t.SetActive(true);
                               }},
                    Activation{"ParentActivatedLater", false,
                               [](SceneObject& p, SceneObject& t) {
                                   p.SetActive(true);
                                   t.SetActive(true);
                               }},
                    Activation{"MarkerEnabledAgain", true,
                               [](SceneObject&, SceneObject& t) {
                                   auto* marker = t.GetComponent<kelvane::DevModeOnly>();
                                   // Disabling the marker must not open a gap in which the object
                                   // can be switched on for good.
                                   marker->SetEnabled(false);
                                   marker->SetEnabled(true);
                                   t.SetActive(true);
                               }}),
    [](const testing::TestParamInfo<Activation>& info) { return std::string(info.param.name); });

TEST_F(DevModeOnlyTest, TheComponentsAfterItNeverWakeInTheShippedBuild) {
    SceneObject* tools = SceneObject::Create("Tools");
    // Switched off while it is put together, so that nothing wakes as it is added and the whole
    // object wakes in one go afterwards.
    tools->SetActive(false);
    // Must come before the probe: components wake in the order they were added, and the marker can
    // only stop those after it.
    tools->AddComponent<kelvane::DevModeOnly>();
    auto* probe = tools->AddComponent<WakeProbe>();
    auto* child = SceneObject::Create("Child", &tools->GetTransform())->AddComponent<WakeProbe>();
    tools->SetActive(true);
    // In the developer build this changes nothing, so the counts stay at 1. In the shipped build
    // it is a second attempt, which must fail like the first.
    tools->SetActive(true);
    const int expected = kelvane::DevMode::On ? 1 : 0;
    EXPECT_EQ(probe->awakes, expected);
    EXPECT_EQ(probe->enables, expected);
    // The child is reached through its parent, so it must not wake either when the marker switches
    // the parent off.
    EXPECT_EQ(child->awakes, expected);
}

TEST_F(DevModeOnlyTest, MarkingALiveObjectSwitchesItOffInTheShippedBuild) {
    SceneObject* button = SceneObject::Create("Button");
    button->AddComponent<kelvane::DevModeOnly>();
    // No frame has run since the marker was added, so it has to act within AddComponent.
    EXPECT_EQ(button->ActiveSelf(), kelvane::DevMode::On);
}

}  // namespace
