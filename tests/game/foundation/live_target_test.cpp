/*
 * Follows handles to two scene objects and a component from never set, through alive, to
 * destroyed, and expects the object or null from LiveTarget at each stage. One object ends by the
 * deferred Destroy and the other by DestroyImmediate, so both ways out are met.
 */
#include "game/foundation/live_target.h"

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using kelvane::LiveTarget;

class Part : public engine::Component {};

class LiveTargetTest : public testing_support::EngineTest {};

// LiveTarget answers what Get() answers, for an object and for a component, through every
// state a handle goes through.
TEST_F(LiveTargetTest, AnswersAsGetDoesFromSetToDestroyed) {
    Ref<SceneObject> none;
    EXPECT_EQ(LiveTarget(none), nullptr);
    Ref<SceneObject> cleared(nullptr);
    EXPECT_EQ(LiveTarget(cleared), nullptr);

    SceneObject* later = SceneObject::Create("later");
    SceneObject* now = SceneObject::Create("now");
    Part* part = now->AddComponent<Part>();
    Ref<SceneObject> laterRef(later), nowRef(now);
    Ref<Part> partRef(part);
    EXPECT_EQ(LiveTarget(laterRef), later);
    EXPECT_EQ(LiveTarget(nowRef), now);
    EXPECT_EQ(LiveTarget(partRef), part);

    SceneObject::Destroy(later);  // goes at the end of the frame
    // Compared with Get() and not with a fixed pointer: what a handle answers while destruction is
    // pending is left open here, only the agreement is required.
    EXPECT_EQ(LiveTarget(laterRef), laterRef.Get());
    Frames(1);
    EXPECT_EQ(laterRef.Get(), nullptr);
    EXPECT_EQ(LiveTarget(laterRef), nullptr);

    SceneObject::DestroyImmediate(now);
    EXPECT_EQ(LiveTarget(nowRef), nullptr);
    EXPECT_EQ(LiveTarget(partRef), nullptr) << "the component went with its object";

    nowRef.Reset();
    EXPECT_EQ(LiveTarget(nowRef), nullptr);
}

}  // namespace
