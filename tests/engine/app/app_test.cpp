/*
 * Runs the whole application loop without a window for 60 steps and takes focus away in the
 * middle. The setup callback given to Run builds a falling ball with a component that logs its
 * application notices. The step callback, installed beforehand, plays the touch and the focus
 * changes by step number and samples state into locals, which are checked after Run returns.
 */
#include "engine/app/app.h"

#include <gtest/gtest.h>

#include "engine/app/app_lifecycle.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Notices : engine::Component {
    // Every hook writes through this pointer, so it must be set before the first notice; the setup
    // callback does so right after adding the component.
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
    void OnDestroy() override { log->push_back("destroy"); }
};

class AppTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        engine::Input::Reset();
        engine::PhysicsWorld::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(AppTest, LosingFocusPausesPlayAndReleasesTheHeldFinger) {
    engine::AppOptions opt;
    opt.headless = true;
    opt.frames = 60;
    std::vector<std::string> log;
    float yAtPause = 0, yAtResume = 0;
    // Both start at the opposite of the expected result, so a step that never ran fails the test.
    bool heldBefore = false, heldAfter = true;
    engine::ScriptedInput touch;
    engine::Ref<engine::Rigidbody2D> ball;
    engine::Ref<Notices> notices;
    engine::App::SetStepCallback([&](long long step) {
        if (step == 5) touch.Down(0, {100, 100});
        if (step == 10) {
            heldBefore = engine::Input::PointerHeld();
            yAtPause = ball->Position().y;
            engine::AppLifecycle::SetFocus(false);
        }
        if (step == 30) {
            yAtResume = ball->Position().y;
            engine::AppLifecycle::SetFocus(true);
        }
        // The script never lifts the finger, so a release seen here comes from the loss of focus.
        if (step == 32) heldAfter = engine::Input::PointerHeld();
    });
    int code = engine::App::Run(opt, [&] {
        auto* o = engine::SceneObject::Create("ball");
        ball = o->AddComponent<engine::Rigidbody2D>();
        o->AddComponent<engine::CircleCollider2D>();
        notices = o->AddComponent<Notices>();
        notices->log = &log;
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(heldBefore);
    EXPECT_FALSE(heldAfter);
    EXPECT_FLOAT_EQ(yAtPause, yAtResume);  // no physics while paused
    // Paused steps are counted too, and the step callback keeps running, or step 30 could not give
    // the focus back.
    EXPECT_EQ(engine::App::FramesRun(), 60);
    EXPECT_FALSE(ball);  // shutdown destroyed every object
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "quit", "destroy"}));
}

}  // namespace
