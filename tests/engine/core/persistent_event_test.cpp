/*
 * Checks that invoking a persistent event runs its stored target-and-method-name calls first and
 * its added listeners after them, and that a call which cannot be made does not hold up the rest.
 */
#include "engine/content/persistent_event.h"

#include <gtest/gtest.h>

#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

namespace {

class CallTarget : public engine::Component {
public:
    ENGINE_COMPONENT(CallTarget)
    int clicks = 0;
    void Click() { ++clicks; }
};
ENGINE_REGISTER_METHOD(CallTarget, Click);

class PersistentEventTest : public testing_support::EngineTest {};

TEST_F(PersistentEventTest, InvokesAuthoredCallsThenListenersAndSkipsDeadOrUnknown) {
    auto* a = engine::SceneObject::Create("a")->AddComponent<CallTarget>();
    auto* b = engine::SceneObject::Create("b")->AddComponent<CallTarget>();
    engine::PersistentEvent ev;
    ev.Calls().push_back({a, "Click"});
    ev.Calls().push_back({b, "Click"});
    // Explode is not registered for CallTarget, so this entry logs one error and the listener
    // still runs.
    ev.Calls().push_back({a, "Explode"});
    int listener = 0;
    ev.AddListener([&] {
        EXPECT_EQ(a->clicks, listener + 1);  // authored calls ran first
        ++listener;
    });
    engine::LogCapture log;
    ev.Invoke();
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(listener, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Explode"), 1);
    // The entry for b stays in the list, so the next Invoke has to pass over a dead target.
    engine::SceneObject::DestroyImmediate(&b->Owner());
    ev.Invoke();
    EXPECT_EQ(a->clicks, 2);
    EXPECT_EQ(listener, 2);
}

}  // namespace
