/*
 * Checks two components that destroy the object they sit on, one by age and one by its place in
 * the main camera's view. Where the object may go, the test watches it through a Ref, which reads
 * false afterwards, and not through the raw pointer.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/gameplay/auto_destroyer.h"
#include "game/gameplay/out_of_screen_auto_destroyer.h"
#include "pieces_fixture.h"

using engine::Vector2;
using pieces_test::PiecesTest;

namespace {

using SelfDestroyerTest = PiecesTest;

TEST_F(SelfDestroyerTest, AutoDestroyerRemovesItsObjectTwoSecondsAfterCreation) {
    // Moves the clock off zero, so the two seconds must count from creation.
    Frames(3);
    auto* fx = engine::SceneObject::Create("Fx");
    auto* child = engine::SceneObject::Create("Spark", &fx->GetTransform());
    fx->AddComponent<kelvane::AutoDestroyer>();
    engine::Ref<engine::SceneObject> held(fx), heldChild(child);
    // Two seconds are 128 frames of 1/64 s: after 126 the object must still stand, and after two
    // more it must be gone with its child.
    Seconds(2.0 - 2 * pieces_test::kFrame);
    EXPECT_TRUE(held);
    Seconds(2 * pieces_test::kFrame);
    EXPECT_FALSE(held);
    EXPECT_FALSE(heldChild);
}

struct ViewportCase {
    Vector2 viewport;
    bool destroyed;
};

class OutOfScreen : public PiecesTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(OutOfScreen, GoesOnlyBeyondTheAbsoluteLimit) {
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->Owner().SetTag("MainCamera");
    camera->GetTransform().SetPosition({2.0f, 1.0f});
    auto* o = engine::SceneObject::Create("Leaf");
    o->GetTransform().SetPosition(camera->ViewportToWorldPoint(GetParam().viewport));
    o->AddComponent<kelvane::OutOfScreenAutoDestroyer>();
    engine::Ref<engine::SceneObject> held(o);
    Frames(2);
    EXPECT_EQ(!held, GetParam().destroyed);
}

INSTANTIATE_TEST_SUITE_P(Places, OutOfScreen,
                         ::testing::Values(ViewportCase{{0.5f, 0.5f}, false},
                                           ViewportCase{{1.05f, 0.5f}, false},
                                           ViewportCase{{1.15f, 0.5f}, true},
                                           ViewportCase{{-0.5f, 0.5f}, false},
                                           ViewportCase{{-1.2f, 0.5f}, true},
                                           ViewportCase{{0.5f, 1.15f}, true},
                                           ViewportCase{{0.5f, -1.05f}, false},
                                           ViewportCase{{0.5f, -1.15f}, true}));

TEST_F(SelfDestroyerTest, OutOfScreenWithoutACameraStays) {
    auto* o = engine::SceneObject::Create("Leaf");
    // Without a camera there is no view to be outside of, so even a far object stays.
    o->GetTransform().SetPosition({1000.0f, 0.0f});
    o->AddComponent<kelvane::OutOfScreenAutoDestroyer>();
    Frames(2);
    EXPECT_TRUE(o->Alive());
}

}  // namespace
