/*
 * Checks when the CommonRoutines waits call back, by starting them on a live component and
 * stepping frames by hand. The fixture makes a host object and runs one frame before each test;
 * the callbacks then count their calls in local variables. Starting a routine runs it at once up
 * to its first wait, which is why some counts are checked before any frame has passed.
 */
#include "game/foundation/common_routines.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "tests/support/engine_fixture.h"

using kelvane::CommonRoutines;

namespace {

// Empty on purpose: a routine needs a component to run on, and its life ends with that component.
class Host : public engine::Component {};

class CommonRoutinesTest : public testing_support::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = engine::SceneObject::Create("host")->AddComponent<Host>();
        Frames(1);
    }
};

struct SecsCase {
    float secs;
    bool calledAtOnce;
};

class WaitSecsTest : public CommonRoutinesTest, public ::testing::WithParamInterface<SecsCase> {};

// Three frames of 0.001 s are enough for the longest case, 0.002 s, and the count must be 1 at the
// end in every case, so a second call fails too.
TEST_P(WaitSecsTest, CallsAtOnceOnlyForTinyWaits) {
    int called = 0;
    double startedAt = engine::Time::GetTime();
    host->StartRoutine(CommonRoutines::WaitSecs(GetParam().secs, [&] { ++called; }));
    EXPECT_EQ(called, GetParam().calledAtOnce ? 1 : 0);
    Frames(1, 0.001f);
    Frames(1, 0.001f);
    Frames(1, 0.001f);
    EXPECT_EQ(called, 1);
    if (!GetParam().calledAtOnce) {
        EXPECT_GE(engine::Time::GetTime() - startedAt, 0.002);
    }
}

// The limit lies between 0.001, which still calls at once, and 0.002, which waits. A negative time
// counts as no wait.
INSTANTIATE_TEST_SUITE_P(Thresholds, WaitSecsTest,
                         ::testing::Values(SecsCase{0.0f, true}, SecsCase{0.001f, true},
                                           SecsCase{0.002f, false}, SecsCase{-1.0f, true}));

TEST_F(CommonRoutinesTest, WaitNFramesCountsFrames) {
    int called = 0;
    host->StartRoutine(CommonRoutines::WaitNFrames(3, [&] { ++called; }));
    Frames(2);
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(called, 1);
    host->StartRoutine(CommonRoutines::WaitNFrames(0, [&] { ++called; }));
    // Zero frames means the callback has run before StartRoutine returns.
    EXPECT_EQ(called, 2);
    host->StartRoutine(CommonRoutines::WaitTwoFrames(nullptr));  // no callback: nothing breaks
    Frames(3);
}

TEST_F(CommonRoutinesTest, WaitUntilAlreadyTrueSucceedsWithoutAFrame) {
    int ok = 0, fail = 0;
    host->StartRoutine(CommonRoutines::WaitUntil([] { return true; }, [&] { ++ok; }, [&] { ++fail; }, 1.0f));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(fail, 0);
}

TEST_F(CommonRoutinesTest, WaitUntilFailsOnceTimeoutIsExceededAndNeverBoth) {
    int ok = 0, fail = 0;
    bool flag = false;
    // Frame time 0.1 s; timeout 0.25 s: the timer reads 0.1 at start, 0.2, then 0.3 > 0.25.
    Frames(1, 0.1f);
    host->StartRoutine(CommonRoutines::WaitUntil([&] { return flag; }, [&] { ++ok; }, [&] { ++fail; }, 0.25f));
    Frames(1, 0.1f);
    EXPECT_EQ(fail, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(fail, 1);
    // The condition comes true after the timeout; a routine still polling would now report success
    // as well.
    flag = true;
    Frames(3, 0.1f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(fail, 1);
}

TEST_F(CommonRoutinesTest, DestroyedHostNeverCallsBack) {
    int called = 0;
    host->StartRoutine(CommonRoutines::WaitSecs(0.05f, [&] { ++called; }));
    // The host goes before its wait is over, and the routine must go with it.
    engine::SceneObject::Destroy(&host->Owner());
    Frames(10);
    EXPECT_EQ(called, 0);
}

}  // namespace
