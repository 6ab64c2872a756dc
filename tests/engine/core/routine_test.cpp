/*
 * Starts coroutines on a component, steps frames by hand and checks in which frame each one
 * resumes, or that it no longer does. StartRoutine runs a body at once up to its first wait, and
 * Frames then drives the resumptions. The coroutines report through pointers to locals of the
 * test, so their progress shows as counters, flags or logged values. A routine depends on its
 * host: once the host is disabled, deactivated or destroyed, its routines get no further.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using engine::Component;
using engine::Routine;
using engine::SceneObject;

namespace {

class Host : public Component {};

class Routines : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->AddComponent<Host>();
    }
};

// Counts once on start and once after each frame waited, so n ends at frames + 1. With frames = 3
// it reads 1 at the start, then 2, 3 and 4 after the next three frames, and the routine ends in
// the same step as the last count.
Routine CountFrames(int* n, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*n;
        co_await engine::NextFrame{};
    }
    ++*n;
}

TEST_F(Routines, RunsAtOnceToFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartRoutine(CountFrames(&n, 3));
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2);
    Frames(5);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(host->RunningRoutines(), 0);
}

Routine WaitGame(bool* done, float secs) {
    co_await engine::WaitSeconds{secs};
    *done = true;
}

Routine WaitWall(bool* done, float secs) {
    co_await engine::WaitRealtime{secs};
    *done = true;
}

TEST_F(Routines, GameTimeWaitStopsWithTimeScaleWallClockDoesNot) {
    bool game = false, wall = false;
    host->StartRoutine(WaitGame(&game, 0.5f));
    host->StartRoutine(WaitWall(&wall, 0.5f));
    engine::Time::SetTimeScale(0.0f);
    Frames(40);
    EXPECT_FALSE(game);
    EXPECT_TRUE(wall);
    engine::Time::SetTimeScale(1.0f);
    // The 40 frames at scale zero add nothing to the game-time wait, so the full half second still
    // lies ahead. It falls due between the 29th and the 31st frame from here, which leaves room
    // for rounding in the summed steps.
    Frames(29);
    EXPECT_FALSE(game);
    Frames(2);
    EXPECT_TRUE(game);
}

Routine Inner(std::vector<int>* log) {
    log->push_back(1);
    co_await engine::WaitFrames{2};
    log->push_back(2);
}

Routine Outer(std::vector<int>* log) {
    log->push_back(0);
    co_await Inner(log);
    log->push_back(3);
    // The log holds four entries by now and gets no more, so the condition stays false and the
    // routine is still there to be counted at the end.
    co_await engine::WaitUntil([log] { return log->size() > 10; });
    log->push_back(99);
}

TEST_F(Routines, AwaitingAnotherRoutineChainsInOrder) {
    std::vector<int> log;
    host->StartRoutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(1);
    // Inner ends on the second frame and Outer goes on within that same frame, so 2 and 3 appear
    // together.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    Frames(3);
    EXPECT_EQ(host->RunningRoutines(), 1);
}

Routine Nested(std::vector<int>* log) {
    co_await engine::NextFrame{};
    log->push_back(engine::Time::FrameCount());
    co_await engine::WaitFrames{2};
    log->push_back(engine::Time::FrameCount());
}

Routine MixedWaits(std::vector<int>* log, int* asked) {
    log->push_back(engine::Time::FrameCount());
    co_await engine::WaitFrames{3};
    log->push_back(engine::Time::FrameCount());
    co_await engine::WaitFrames{0};  // no wait at all
    co_await engine::WaitUntil([asked] { return ++*asked == 2; });
    log->push_back(engine::Time::FrameCount());
    co_await engine::NextFrame{};  // a met condition is not asked again
    log->push_back(engine::Time::FrameCount());
    co_await std::suspend_always{};  // a wait of no kind: the next frame
    log->push_back(engine::Time::FrameCount());
    co_await Nested(log);
    co_await engine::NextFrame{};
    log->push_back(engine::Time::FrameCount());
}

// Every kind of wait in one routine, one after the other: each resumes in its own frame.
TEST_F(Routines, WaitsOfEveryKindInTurnResumeInTheirFrames) {
    std::vector<int> log;
    int asked = 0;
    const int f0 = static_cast<int>(engine::Time::FrameCount());
    host->StartRoutine(MixedWaits(&log, &asked));
    Frames(20);
    EXPECT_EQ(asked, 2);
    // The condition is first asked in the frame after its wait begins, f0 + 4, and is met on the
    // second ask at f0 + 5. Nested starts within f0 + 7, logs f0 + 8 and f0 + 10, and hands back
    // to its caller in that same frame, so the last wait ends at f0 + 11.
    const std::vector<int> expected{f0, f0 + 3, f0 + 5, f0 + 6, f0 + 7, f0 + 8, f0 + 10, f0 + 11};
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], expected[i]) << "step " << i;
    EXPECT_EQ(host->RunningRoutines(), 0);
}

TEST_F(Routines, StoppedByDisableOrDestroyNeverCallsBack) {
    for (int mode = 0; mode < 3; ++mode) {
        engine::World::Reset();
        host = SceneObject::Create("host")->AddComponent<Host>();
        bool done = false;
        auto h = host->StartRoutine(WaitGame(&done, 0.05f));
        if (mode == 0) host->SetEnabled(false);
        if (mode == 1) host->Owner().SetActive(false);
        if (mode == 2) host->StopRoutine(h);
        Frames(10);
        if (mode < 2) {
            // Re-enabling does not revive a stopped routine.
            host->SetEnabled(true);
            host->Owner().SetActive(true);
            Frames(10);
        }
        EXPECT_FALSE(done) << "mode " << mode;
    }
    bool done = false;
    // The last mode stopped the routine but left the host switched on, so it can still start
    // another one here.
    host->StartRoutine(WaitGame(&done, 0.05f));
    SceneObject::DestroyImmediate(&host->Owner());
    Frames(10);
    EXPECT_FALSE(done);
}

// The body runs on after SetEnabled until its next co_await, so the coroutine's state must outlive
// the stop it asked for. The third increment is never reached.
Routine SelfStopping(Host* h, int* n) {
    ++*n;
    co_await engine::NextFrame{};
    ++*n;
    h->SetEnabled(false);  // stops this very routine
    co_await engine::NextFrame{};
    ++*n;
}

TEST_F(Routines, RoutineDisablingItsOwnComponentEndsCleanly) {
    int n = 0;
    host->StartRoutine(SelfStopping(host, &n));
    Frames(5);
    EXPECT_EQ(n, 2);
}

TEST_F(Routines, InactiveComponentStartsNothing) {
    host->SetEnabled(false);
    int n = 0;
    // A handle of 0 means nothing was started. That n stays 0 shows the body did not even run to
    // its first wait.
    EXPECT_EQ(host->StartRoutine(CountFrames(&n, 1)), 0u);
    EXPECT_EQ(n, 0);
}

// Routines that end or are stopped in different frames leave the others ticking once per
// frame each, and a routine started after them runs as the first one did.
TEST_F(Routines, EndedAndStoppedRoutinesLeaveTheRestTicking) {
    int a = 0, b = 0, c = 0, d = 0;
    host->StartRoutine(CountFrames(&a, 3));
    host->StartRoutine(CountFrames(&b, 1));
    auto stopped = host->StartRoutine(CountFrames(&c, 4));
    host->StartRoutine(CountFrames(&d, 5));
    Frames(1);
    EXPECT_EQ(host->RunningRoutines(), 3);
    host->StopRoutine(stopped);
    EXPECT_EQ(host->RunningRoutines(), 2);
    Frames(2);
    // All four stood at 1 after starting. b ended on the first frame at 2, c was stopped at 2, a
    // ended on the third frame at 4, and d is at 4 with two more counts to come.
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{4, 2, 2, 4}));
    EXPECT_EQ(host->RunningRoutines(), 1);
    int e = 0;
    host->StartRoutine(CountFrames(&e, 2));
    Frames(1);
    EXPECT_EQ(e, 2);
    Frames(5);
    EXPECT_EQ((std::vector<int>{a, b, c, d, e}), (std::vector<int>{4, 2, 2, 6, 3}));
    EXPECT_EQ(host->RunningRoutines(), 0);
}

// A component attached without waking (as the template loader leaves one) is active and
// enabled but was never switched on, so switching it or its object off stops none of its
// routines: the tick itself must notice, also after it has resumed the routine before.
TEST_F(Routines, UnwokenOwnerSwitchedOffAfterTicksIsNotResumed) {
    struct Case {
        const char* name;
        std::function<void(Host&, SceneObject& parent)> switchOff;
    };
    const Case cases[] = {
        {"component disabled", [](Host& h, SceneObject&) { h.SetEnabled(false); }},
        {"object deactivated", [](Host& h, SceneObject&) { h.Owner().SetActive(false); }},
        {"parent deactivated", [](Host&, SceneObject& p) { p.SetActive(false); }},
        {"moved under an inactive object",
         [](Host& h, SceneObject&) {
             SceneObject* off = SceneObject::Create("off");
             off->SetActive(false);
             h.GetTransform().SetParent(&off->GetTransform());
         }},
    };
    for (const Case& c : cases) {
        engine::World::Reset();
        SceneObject* parent = SceneObject::Create("parent");
        SceneObject* obj = SceneObject::Create("unwoken", &parent->GetTransform());
        auto* unwoken =
            static_cast<Host*>(obj->AttachComponent(std::make_unique<Host>(), /*wake=*/false));
        int n = 0;
        // Being active and enabled is enough to start a routine. Its 100 waits keep it from ending
        // by itself, so a count that stands still can be put down to the switch.
        ASSERT_NE(unwoken->StartRoutine(CountFrames(&n, 100)), 0u) << c.name;
        Frames(3);
        ASSERT_EQ(n, 4) << c.name;
        c.switchOff(*unwoken, *parent);
        Frames(3);
        EXPECT_EQ(n, 4) << c.name;
    }
}

}  // namespace
