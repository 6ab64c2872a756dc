/*
 * Checks that Instantiate makes an independent deep copy of a live object tree. The fixture builds
 * one tree by hand, with a probe component that holds values and references of many kinds, and the
 * tests compare a copy of it with the pointers the fixture kept. The central rule is how
 * references are split: one whose target lies inside the copied tree must lead to the matching
 * object of the copy, while one that leads outside keeps its original target. The rest covers
 * placement under a parent, copied flags, unregistered component types and targets that are
 * destroyed or about to be.
 */
#include "engine/content/instantiate.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/core/log.h"

namespace contenttest {
namespace {

using namespace engine;

// Gives null when no child has that name, so a test can check that a child is absent as well as
// present.
SceneObject* Child(SceneObject* parent, const char* name) {
    Transform* t = parent->GetTransform().Find(name);
    return t ? &t->Owner() : nullptr;
}

// A live tree "Rig" with children "A" and "B", plus a root "Outside" that it refers to.
class CloneTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        rig = SceneObject::Create("Rig");
        a = SceneObject::Create("A", &rig->GetTransform());
        b = SceneObject::Create("B", &rig->GetTransform());
        outside = SceneObject::Create("Outside");
        probe = rig->AddComponent<TestProbe>();
        aProbe = a->AddComponent<TestProbe>();
        // The order of these calls matters: the tests address the copied markers by position, with
        // markers[0] standing for m1 and markers[1] for m2.
        m1 = a->AddComponent<TestMarker>();
        m2 = a->AddComponent<TestMarker>();
        outsideProbe = outside->AddComponent<TestProbe>();

        probe->_count = 7;
        // 2.5 and 0.125 are stored exactly in binary, so the tests can compare them with EXPECT_EQ
        // and need no tolerance.
        probe->_speed = 2.5f;
        probe->_weight = 0.125;
        probe->_flag = true;
        // These letters take more than one byte each in UTF-8, so the text check is not limited to
        // ASCII.
        probe->_label = "лево";
        probe->_offset = {1, -2};
        probe->_tint = {0.5f, 0.25f, 1, 0.75f};
        probe->_mode = EMode::Fast;
        probe->_target = a;
        probe->_peer = aProbe;
        probe->_any = m2;
        // Inside and outside targets share one list. Later tests rely on the positions: index 1 is
        // the outside object and index 2 is B.
        probe->_objects = {a, outside, b};
        probe->_numbers = {3, 1, 4};
        probe->_switches = {true, false, true};
        probe->_names = {"x", "y"};
        probe->_settings._gain = 3;
        probe->_settings._points = {{1, 2}, {3, 4}};
        probe->_settings._anchor = outside;
        // The probe owns its steps through unique_ptr. Each step is filled in before the move,
        // because the local pointer is null afterwards.
        auto show = std::make_unique<ShowStep>();
        show->_objects = {a, outside};
        show->_show = false;
        probe->_step = std::move(show);
        auto wait = std::make_unique<WaitStep>();
        wait->_frames = 3;
        auto inner = std::make_unique<ShowStep>();
        inner->_objects = {b};
        // A step within a step: the reference to B sits in _steps[1]._steps[0], so a copy that
        // handled only the outer list would be caught.
        auto group = std::make_unique<GroupStep>();
        group->_steps.push_back(std::move(inner));
        probe->_steps.push_back(std::move(wait));
        probe->_steps.push_back(std::move(group));
        probe->_fx.path = "templates/recorder_pair";
        probe->_palette.path = "assets/palette";

        aProbe->_peer = outsideProbe;
        // The two markers form a cycle, so neither reference can be carried over until both new
        // components exist.
        m1->_next = m2;
        m2->_next = m1;
        m2->_value = 2;
    }

    // Plain pointers kept for comparison. The fixture does not free them, and they are not cleared
    // when a test destroys their object.
    SceneObject* rig = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* outside = nullptr;
    TestProbe* probe = nullptr;
    TestProbe* aProbe = nullptr;
    TestProbe* outsideProbe = nullptr;
    TestMarker* m1 = nullptr;
    TestMarker* m2 = nullptr;
};

TEST_F(CloneTest, CopiesEveryKindOfFieldByValue) {
    SceneObject* copy = Instantiate(rig);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, rig);
    auto* p = copy->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, probe);
    EXPECT_EQ(p->_count, 7);
    EXPECT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_weight, 0.125);
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_label, "лево");
    EXPECT_EQ(p->_offset, (Vector2{1, -2}));
    EXPECT_EQ(p->_tint, (Color{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_EQ(p->_mode, EMode::Fast);
    EXPECT_EQ(p->_numbers, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(p->_switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p->_names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(p->_settings._gain, 3);
    ASSERT_EQ(p->_settings._points.size(), 2u);
    EXPECT_EQ(p->_settings._points[1].x, 3);
    EXPECT_EQ(p->_settings._points[1].y, 4);
    EXPECT_EQ(p->_fx.path, "templates/recorder_pair");
    EXPECT_EQ(p->_palette.path, "assets/palette");
    // The copy owns its values: changing the original afterwards leaves it alone.
    probe->_numbers.push_back(9);
    probe->_settings._points[0].x = 100;
    EXPECT_EQ(p->_numbers.size(), 3u);
    EXPECT_EQ(p->_settings._points[0].x, 1);
}

TEST_F(CloneTest, ReferencesInsideTheCopyPointAtTheCopyAndOthersStay) {
    SceneObject* copy = Instantiate(rig);
    SceneObject* a2 = Child(copy, "A");
    SceneObject* b2 = Child(copy, "B");
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    ASSERT_NE(a2, a);
    auto* p = copy->GetComponent<TestProbe>();
    auto markers = a2->GetComponents<TestMarker>();
    // Stops the test here if a marker is missing, because markers[1] is read below.
    ASSERT_EQ(markers.size(), 2u);

    EXPECT_EQ(p->_target.Get(), a2);
    EXPECT_EQ(p->_peer.Get(), a2->GetComponent<TestProbe>());
    EXPECT_EQ(p->_any.Get(), markers[1]);  // the second marker, not merely the first match
    EXPECT_EQ(p->_objects, (std::vector<Ref<SceneObject>>{a2, outside, b2}));
    EXPECT_EQ(p->_settings._anchor.Get(), outside);
    // A reference from inside the copy to outside it is kept.
    EXPECT_EQ(a2->GetComponent<TestProbe>()->_peer.Get(), outsideProbe);
    // Components referring to each other on one object.
    EXPECT_EQ(markers[0]->_next.Get(), markers[1]);
    EXPECT_EQ(markers[1]->_next.Get(), markers[0]);
    EXPECT_EQ(markers[1]->_value, 2);
}

TEST_F(CloneTest, PolymorphicValuesAreCopiedDeeplyWithTheirReferences) {
    SceneObject* copy = Instantiate(rig);
    auto* p = copy->GetComponent<TestProbe>();
    SceneObject* a2 = Child(copy, "A");
    SceneObject* b2 = Child(copy, "B");

    // The cast gives null unless the copy kept the concrete step type, and the assertion keeps the
    // checks after it from using a null pointer.
    auto* show = dynamic_cast<ShowStep*>(p->_step.get());
    ASSERT_NE(show, nullptr);
    // Two unique_ptr owners must not hold the same step, or it would be deleted twice.
    EXPECT_NE(show, probe->_step.get());
    EXPECT_FALSE(show->_show);
    EXPECT_EQ(show->_objects, (std::vector<Ref<SceneObject>>{a2, outside}));

    ASSERT_EQ(p->_steps.size(), 2u);
    auto* wait = dynamic_cast<WaitStep*>(p->_steps[0].get());
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(wait, probe->_steps[0].get());
    EXPECT_EQ(wait->_frames, 3);
    auto* group = dynamic_cast<GroupStep*>(p->_steps[1].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->_steps.size(), 1u);
    auto* inner = dynamic_cast<ShowStep*>(group->_steps[0].get());
    ASSERT_NE(inner, nullptr);
    // A static_cast is enough for the original, since SetUp put a GroupStep at index 1.
    EXPECT_NE(inner, static_cast<GroupStep*>(probe->_steps[1].get())->_steps[0].get());
    EXPECT_EQ(inner->_objects, (std::vector<Ref<SceneObject>>{b2}));
}

TEST_F(CloneTest, CopyOfAPartKeepsReferencesToTheRestOfTheOriginal) {
    // Copying A alone: its markers refer to each other (inside), its probe to Outside.
    m1->_next = m2;
    // Instantiating a component copies the whole object it sits on, and the call returns the
    // component that matches the argument, here the second marker.
    TestMarker* second = Instantiate(m2);
    ASSERT_NE(second, nullptr);
    SceneObject& a2 = second->Owner();
    EXPECT_NE(&a2, a);
    auto markers = a2.GetComponents<TestMarker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(second, markers[1]);
    EXPECT_EQ(markers[0]->_next.Get(), markers[1]);
    EXPECT_EQ(a2.GetComponent<TestProbe>()->_peer.Get(), outsideProbe);
    // The original still refers to its own objects.
    EXPECT_EQ(probe->_target.Get(), a);
}

TEST_F(CloneTest, ReferencesToDestroyedTargetsCopyAsEmpty) {
    probe->_settings._anchor = outside;
    // The target is gone before the copy is made, so the reference has nothing to be kept or
    // redirected to.
    SceneObject::DestroyImmediate(outside);
    SceneObject* copy = Instantiate(rig);
    auto* p = copy->GetComponent<TestProbe>();
    EXPECT_EQ(p->_settings._anchor.Get(), nullptr);
    // The emptied entry keeps its slot. Were it dropped, index 1 would hold the copy of B, which
    // is not null.
    EXPECT_EQ(p->_objects[1].Get(), nullptr);
}

TEST_F(CloneTest, PlacementUnderAParent) {
    SceneObject* holder = SceneObject::Create("Holder");
    // The holder and the rig both have placements of their own, so keeping A's local values and
    // keeping its world placement give different results.
    holder->GetTransform().SetLocalPosition({10, 0});
    holder->GetTransform().SetLocalRotation(90);
    a->GetTransform().SetLocalPosition({1, 2});
    a->GetTransform().SetLocalRotation(15);
    rig->GetTransform().SetLocalPosition({-3, 0});

    SceneObject* local = Instantiate(a, &holder->GetTransform());
    EXPECT_EQ(local->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(local->GetTransform().LocalPosition(), (Vector2{1, 2}));
    EXPECT_FLOAT_EQ(local->GetTransform().LocalRotation(), 15);
    EXPECT_EQ(local->GetScene(), holder->GetScene());

    // With false the world placement is kept and the local values have to be worked out from the
    // holder's. That passes through its rotation of 90, hence the tolerances.
    SceneObject* world = Instantiate(a, &holder->GetTransform(), false);
    EXPECT_NEAR(world->GetTransform().Position().x, a->GetTransform().Position().x, 1e-4);
    EXPECT_NEAR(world->GetTransform().Position().y, a->GetTransform().Position().y, 1e-4);
    EXPECT_NEAR(world->GetTransform().Rotation(), a->GetTransform().Rotation(), 1e-3);

    // Without a parent the copy is a root at the original's world placement.
    SceneObject* root = Instantiate(a);
    EXPECT_EQ(root->GetTransform().Parent(), nullptr);
    // The rig is not rotated, so A's world position is a plain sum: (-3, 0) + (1, 2) = (-2, 2).
    EXPECT_EQ(root->GetTransform().LocalPosition(), (Vector2{-2, 2}));
    EXPECT_EQ(root->GetScene(), World::ActiveScene());
}

TEST_F(CloneTest, NameTagActiveAndEnabledFlagsAreCopied) {
    b->SetTag("Coin");
    b->SetActive(false);
    // Only one of the two markers is disabled, which shows that the flag is copied for each
    // component separately.
    m1->SetEnabled(false);
    SceneObject* copy = Instantiate(rig);
    SceneObject* b2 = Child(copy, "B");
    EXPECT_EQ(copy->Name(), "Rig");
    EXPECT_EQ(b2->Tag(), "Coin");
    EXPECT_FALSE(b2->ActiveSelf());
    auto markers = Child(copy, "A")->GetComponents<TestMarker>();
    EXPECT_FALSE(markers[0]->Enabled());
    EXPECT_TRUE(markers[1]->Enabled());
}

TEST_F(CloneTest, UnregisteredComponentsAreLeftOutWithAnError) {
    // Declared inside the test and not registered by it. Such a component is skipped with one
    // error, and the rest of A is still copied.
    struct Unlisted : Component {};
    a->AddComponent<Unlisted>();
    LogCapture log;
    SceneObject* copy = Instantiate(rig);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not registered"), 1);
    EXPECT_EQ(Child(copy, "A")->GetComponents<Unlisted>().size(), 0u);
    EXPECT_EQ(Child(copy, "A")->GetComponents<TestMarker>().size(), 2u);
}

TEST_F(CloneTest, ChildrenBeingDestroyedAreNotCopied) {
    // Unlike DestroyImmediate, Destroy leaves the object in place for now. That is why the last
    // check can still expect the reference to return b.
    SceneObject::Destroy(b);
    SceneObject* copy = Instantiate(rig);
    EXPECT_EQ(Child(copy, "B"), nullptr);
    EXPECT_NE(Child(copy, "A"), nullptr);
    // The reference to the dying child is not redirected into the copy.
    EXPECT_EQ(copy->GetComponent<TestProbe>()->_objects[2].Get(), b);
}

}  // namespace
}  // namespace contenttest
