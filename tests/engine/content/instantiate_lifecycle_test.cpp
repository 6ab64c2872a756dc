// The order of hooks when a template is instantiated, and prototypes that never wake.
#include <gtest/gtest.h>

#include <algorithm>

#include "content_fixture.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/world.h"

namespace contenttest {
namespace {

using namespace engine;
using Lines = std::vector<std::string>;

// The tests share the template "recorder_pair": Pair holds First, Second and the inactive Hidden,
// with Deep under First and UnderHidden under Hidden. First also carries a second recorder that is
// disabled. That leaves four recorders to wake at once, and two hooks for each make the eight
// journal lines counted below.
class InstantiateLifecycle : public ContentTest {};

TEST_F(InstantiateLifecycle, FieldsAreSetBeforeAnyAwake) {
    SceneObject* copy = InstantiateFromPath("templates/recorder_pair");
    ASSERT_NE(copy, nullptr);
    auto* root = copy->GetComponent<TestRecorder>();
    // The root wakes first, yet its peer (a later object) already holds its value.
    EXPECT_EQ(root->seenValueAtAwake, 1);
    // Had Awake run before the references were filled in, this would be -1; before the peer's own
    // fields were set, it would be 0.
    EXPECT_EQ(root->seenPeerValueAtAwake, 5);
    auto* deep = copy->GetTransform().Find("First/Deep")->Owner().GetComponent<TestRecorder>();
    EXPECT_EQ(deep->seenPeerValueAtAwake, 5);
}

TEST_F(InstantiateLifecycle, AwakeAndOnEnableRunInTreeOrderSkippingInactiveAndDisabled) {
    SceneObject* copy = InstantiateFromPath("templates/recorder_pair");
    ASSERT_NE(copy, nullptr);
    // Each object gets OnEnable straight after its own Awake, before the next object wakes.
    EXPECT_EQ(Journal(), (Lines{"Pair.Awake", "Pair.OnEnable", "First.Awake", "First.OnEnable",
                                "Deep.Awake", "Deep.OnEnable", "Second.Awake", "Second.OnEnable"}));
    Journal().clear();
    // Start waits for the next frame and then runs in the same tree order.
    World::Frame(0.02f);
    EXPECT_EQ(Journal(), (Lines{"Pair.Start", "First.Start", "Deep.Start", "Second.Start"}));

    // The inactive branch and the disabled component wake when switched on.
    Journal().clear();
    copy->GetTransform().Find("Hidden")->Owner().SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Hidden.Awake", "Hidden.OnEnable", "UnderHidden.Awake", "UnderHidden.OnEnable"}));
    Journal().clear();
    // Index 1 is First's disabled recorder. Journal lines carry the object's name, so both of its
    // recorders write as "First".
    copy->GetTransform().Find("First")->Owner().GetComponents<TestRecorder>()[1]->SetEnabled(true);
    EXPECT_EQ(Journal(), (Lines{"First.Awake", "First.OnEnable"}));
}

TEST_F(InstantiateLifecycle, UnderAnInactiveParentNothingWakesUntilItActivates) {
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);
    // The copy is active itself, but its inactive parent holds back every hook until the parent is
    // switched on.
    SceneObject* copy = InstantiateFromPath("templates/recorder_pair", &holder->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Journal().empty());
    holder->SetActive(true);
    EXPECT_EQ(Journal().front(), "Pair.Awake");
    EXPECT_EQ(Journal().size(), 8u);
}

TEST_F(InstantiateLifecycle, PrototypesNeverWake) {
    SceneObject* proto = ResourceStore::Load("templates/recorder_pair");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->GetScene(), nullptr);
    EXPECT_FALSE(proto->ActiveInHierarchy());
    auto* rec = proto->GetComponent<TestRecorder>();
    EXPECT_EQ(rec->_value, 1);
    EXPECT_EQ(rec->_peer->_value, 5);  // references inside a prototype point inside it
    // Switching the component and the object off and on would wake a recorder in a live scene; on
    // a prototype it must write nothing. Both end switched on, so the copy made below still wakes
    // normally.
    rec->SetEnabled(false);
    rec->SetEnabled(true);
    proto->SetActive(false);
    proto->SetActive(true);
    World::Frame(0.02f);
    EXPECT_TRUE(Journal().empty());
    // The true also searches inactive objects, so the prototype is hidden for being outside any
    // scene, not merely for being inactive.
    EXPECT_EQ(SceneObject::FindObjectOfType<TestRecorder>(true), nullptr);
    EXPECT_EQ(SceneObject::Find("Pair"), nullptr);

    SceneObject* copy = Instantiate(proto);
    EXPECT_EQ(Journal().size(), 8u);
    // The copy's peer is a child of the copy itself, so references inside the template were
    // redirected to the new objects and do not point back into the prototype.
    EXPECT_EQ(copy->GetComponent<TestRecorder>()->_peer->Owner().GetTransform().Parent(),
              &copy->GetTransform());
    Journal().clear();
    SceneObject::DestroyImmediate(copy);
    // Hidden, UnderHidden and First's disabled recorder never woke, so they get neither hook.
    EXPECT_EQ(Journal().size(), 8u);  // four OnDisable, four OnDestroy: the copy's only
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Pair.OnDestroy"), 1);
    EXPECT_TRUE(proto->Alive());
}

TEST_F(InstantiateLifecycle, DestroyingTheCopyRunsOnDisableThenOnDestroyDeepestFirst) {
    SceneObject* copy = InstantiateFromPath("templates/recorder_pair");
    // Lets the Start hooks run now, so that they are cleared with the waking lines and cannot mix
    // with the destruction order.
    World::Frame(0.02f);
    Journal().clear();
    SceneObject::Destroy(copy);
    // Destroy only marks the copy; its hooks run during the next frame, unlike with
    // DestroyImmediate.
    EXPECT_TRUE(Journal().empty());
    World::Frame(0.02f);
    // All the OnDisable calls come first, parents before children; OnDestroy then follows in
    // exactly the reverse order, so a parent outlasts its children.
    EXPECT_EQ(Journal(), (Lines{"Pair.OnDisable", "First.OnDisable", "Deep.OnDisable", "Second.OnDisable",
                                "Second.OnDestroy", "Deep.OnDestroy", "First.OnDestroy", "Pair.OnDestroy"}));
}

}  // namespace
}  // namespace contenttest
