#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using engine::SceneObject;
using engine::Vector2;

namespace {

class TransformTest : public testing_support::EngineTest {};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementComposesParentRotationScaleAndPosition) {
    SceneObject* p = SceneObject::Create("p");
    SceneObject* c = SceneObject::Create("c", &p->GetTransform());
    p->GetTransform().SetLocalPosition({10, 0});
    p->GetTransform().SetLocalRotation(90);
    p->GetTransform().SetLocalScale({2, 2});
    c->GetTransform().SetLocalPosition({1, 0});
    ExpectNear(c->GetTransform().Position(), {10, 2});
    EXPECT_NEAR(c->GetTransform().Rotation(), 90, 1e-4f);
    ExpectNear(c->GetTransform().Up(), {-1, 0});
    c->GetTransform().SetPosition({0, 0});
    ExpectNear(c->GetTransform().LocalPosition(), {0, 5});
    ExpectNear(p->GetTransform().InverseTransformPoint(c->GetTransform().Position()),
               c->GetTransform().LocalPosition());
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* c = SceneObject::Create("c");
    a->GetTransform().SetLocalPosition({5, 5});
    c->GetTransform().SetLocalPosition({1, 1});
    c->GetTransform().SetParent(&a->GetTransform(), true);
    ExpectNear(c->GetTransform().Position(), {1, 1});
    c->GetTransform().SetParent(&b->GetTransform(), false);
    ExpectNear(c->GetTransform().LocalPosition(), {-4, -4});
    // No cycles.
    b->GetTransform().SetParent(&c->GetTransform());
    EXPECT_EQ(b->GetTransform().Parent(), nullptr);
    EXPECT_EQ(a->GetTransform().Find("c"), nullptr);
    EXPECT_EQ(b->GetTransform().Find("c"), &c->GetTransform());
}

TEST_F(TransformTest, ChangeCountMovesWithEveryChangeOfTheWorldPlacement) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    engine::Transform& t = leaf->GetTransform();
    auto changed = [&t, last = t.ChangeCount()]() mutable {
        const auto now = t.ChangeCount();
        const bool moved = now != last;
        last = now;
        return moved;
    };
    EXPECT_FALSE(changed());
    (void)t.Position();
    EXPECT_FALSE(changed()) << "reading is no change";
    root->GetTransform().SetLocalPosition({1, 0});
    EXPECT_TRUE(changed());
    // The leaf is left dirty while its parent is read; a second move of the root must
    // still count for the leaf.
    root->GetTransform().SetLocalRotation(30);
    (void)mid->GetTransform().Position();
    EXPECT_TRUE(changed());
    root->GetTransform().SetLocalScale({2, 2});
    EXPECT_TRUE(changed());
    mid->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(changed());
    t.SetPositionAndRotation({3, 3}, 10);
    EXPECT_TRUE(changed());
    root->GetTransform().SetLocalPosition({5, 5});
    EXPECT_FALSE(changed()) << "the old parent no longer places the leaf";
}

class Marker : public engine::Component {};

TEST_F(TransformTest, FindsComponentsInChildrenAndScenesRespectingActivity) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->GetTransform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->GetTransform());
    leaf->SetTag("Key");
    leaf->AddComponent<Marker>();
    EXPECT_NE(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("Key"), leaf);
    EXPECT_NE(SceneObject::FindObjectOfType<Marker>(), nullptr);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(SceneObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
}

}  // namespace
