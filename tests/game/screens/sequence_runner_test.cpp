/*
 * Runs authored scripts of steps on a small owner component and checks when each step acts and
 * when the completion callback comes. Scripts are written as JSON, loaded into the owner's step
 * list and started on the owner as a routine, with each step running as a routine of its own. The
 * tests then advance the virtual clock frame by frame and note the first frame or time at which an
 * effect shows. The completion count and time are shared by the helpers, so a test that plays a
 * second script to its end clears the count first.
 */
#include "game/screens/sequence_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/persistent_event.h"
#include "engine/content/type_registry.h"
#include "engine/core/time.h"
#include "engine/render/renderer_component.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {

// Holds an authored script, as the screens that play one do.
class ScriptOwner : public engine::Component {
public:
    ENGINE_COMPONENT(ScriptOwner)
    void Visit(engine::FieldVisitor& v) override { v.Field("_steps", steps); }
    // Called by name from a CallMethod step; the count shows how often the step ran.
    void Bump() { ++bumps; }

    // Filled from the "_steps" field when the JSON is loaded.
    kelvane::SequenceRunner::Steps steps;
    int bumps = 0;
};
// Registering the type and the method lets the JSON below refer to them by name.
ENGINE_REGISTER_COMPONENT(ScriptOwner);
ENGINE_REGISTER_METHOD(ScriptOwner, Bump);

}  // namespace screens_test

namespace {

using engine::SceneObject;
using engine::Time;
using kelvane::SequenceRunner;
using screens_test::ScriptOwner;

// The tolerances below are given in frames, since a step can only be seen to act at a frame's end.
constexpr double kFrame = 1.0 / 60.0;

// Builds an owner, plays its script and records each completion in the two fields at the end.
class Sequences : public screens_test::ScreensTest {
protected:
    /// An owner object "Owner" with the steps (a JSON array) and the given children.
    ScriptOwner* MakeOwner(const std::string& steps, const std::string& children = "[]",
                           const std::string& before = "") {
        // The pieces are pasted together as text: steps and children must be whole JSON arrays,
        // and a non-empty before must end in a comma, because the ScriptOwner component follows it
        // directly.
        SceneObject* o = Make(R"({"name": "Owner", "components": [)" + before +
                              R"({"type": "ScriptOwner", "fields": {"_steps": )" + steps +
                              R"(}}], "children": )" + children + "}");
        return o ? o->GetComponent<ScriptOwner>() : nullptr;
    }
    SceneObject* Child(ScriptOwner* owner, const std::string& name) {
        return &owner->GetTransform().Find(name)->Owner();
    }
    /// Starts the owner's script; the callback counts completions and notes their time.
    engine::RoutineHandle Play(ScriptOwner* owner) {
        return SequenceRunner::Start(*owner, owner->steps, [this] {
            ++completions;
            doneAt = Time::GetTime();
        });
    }
    /// Runs frames until the script completed (at most `limit` frames).
    void RunToEnd(int limit = 600) {
        // Returns at once if completions is not 0, and reaching the limit is no failure by itself,
        // so callers check the count or the time afterwards.
        for (int i = 0; i < limit && completions == 0; ++i) Frames(1);
    }

    int completions = 0;
    double doneAt = -1.0;
};

TEST_F(Sequences, AWaitDelaysTheStepsAfterItAndTheCallbackFollowsTheLastStep) {
    // The target starts inactive, so both the show step and the hide step leave a visible change.
    ScriptOwner* owner = MakeOwner(R"([
        {"kind": "SetActiveObject", "_objects": ["Target"], "_setActive": true},
        {"kind": "WaitForSecond", "_time": 2},
        {"kind": "SetActiveObject", "_objects": ["Target"], "_setActive": false}])",
                                   R"([{"name": "Target", "active": false}])");
    ASSERT_NE(owner, nullptr);
    SceneObject* target = Child(owner, "Target");
    Play(owner);
    EXPECT_TRUE(target->ActiveSelf());  // the first step runs as the script starts

    double hiddenAt = -1.0;
    for (int i = 0; i < 600 && completions == 0; ++i) {
        Frames(1);
        if (hiddenAt < 0.0 && !target->ActiveSelf()) hiddenAt = Time::GetTime();
        // While the target is still visible the last step has not run, so a completion now would
        // be too early.
        if (hiddenAt < 0.0) {
            EXPECT_EQ(completions, 0);
        }
    }
    ASSERT_GT(hiddenAt, 0.0);
    EXPECT_GE(hiddenAt, 2.0);
    // Five frames are about 0.083 s, so the target must vanish between 2 and about 2.083 s.
    EXPECT_LE(hiddenAt, 2.0 + 5 * kFrame);  // the show step's frame and the hand-overs
    EXPECT_EQ(completions, 1);
    EXPECT_GE(doneAt, hiddenAt);
    EXPECT_LE(doneAt, hiddenAt + 3 * kFrame);
}

class WaitForFrameCount : public Sequences, public testing::WithParamInterface<int> {};

TEST_P(WaitForFrameCount, EndsAfterItsFramesAndAtOnceForNone) {
    const int n = GetParam();
    ScriptOwner* owner =
        MakeOwner(R"([{"kind": "WaitForFrame", "_frames": )" + std::to_string(n) + "}]");
    ASSERT_NE(owner, nullptr);
    // Runs the step by itself, without SequenceRunner, so that only the step's own frames are
    // counted.
    owner->StartRoutine(owner->steps[0]->Do());
    int frames = 0;
    // The cap of 20 keeps a step that never ends from hanging the test.
    while (owner->RunningRoutines() > 0 && frames < 20) {
        Frames(1);
        ++frames;
    }
    // -1 and 0 give 0 frames, 1 gives 1 and 3 gives 3.
    EXPECT_EQ(frames, std::max(n, 0));

    // In a script, a step that ends at once costs no frame.
    Play(owner);
    // No frame has run since Play, so for -1 and 0 the callback must have come from within the
    // start itself.
    EXPECT_EQ(completions, n <= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, WaitForFrameCount, testing::Values(-1, 0, 1, 3));

TEST_F(Sequences, EachStepActsOnItsTargetsInOrderAndTheListCanRunAgain) {
    // An empty ref points at the owner itself. The null object, the CallMethod without a method
    // and the null step must be passed over without ending the script.
    ScriptOwner* owner = MakeOwner(R"([
        {"kind": "CallMethod", "_method": {"calls": [
            {"target": {"ref": "", "component": "ScriptOwner"}, "method": "Bump"}]}},
        {"kind": "SetEnabledRenderer", "_objects": ["Shape"], "_enable": false},
        {"kind": "SetActiveObject", "_objects": ["Target", null], "_setActive": false},
        {"kind": "CallMethod"},
        null])",
                                   R"([{"name": "Shape", "components": [{"type": "ShapeRenderer"}]},
                                       {"name": "Target"}])");
    ASSERT_NE(owner, nullptr);
    auto* shape = Child(owner, "Shape")->GetComponent<engine::RendererComponent>();
    SceneObject* target = Child(owner, "Target");

    Play(owner);
    // The first step acts during the start, before any frame.
    EXPECT_EQ(owner->bumps, 1);
    // -1 means not seen yet; each variable keeps the first frame at which its change shows.
    int rendererOff = -1, targetOff = -1, done = -1;
    for (int frame = 1; frame <= 60 && done < 0; ++frame) {
        Frames(1);
        if (rendererOff < 0 && !shape->Enabled()) rendererOff = frame;
        if (targetOff < 0 && !target->ActiveSelf()) targetOff = frame;
        if (completions > 0) done = frame;
        EXPECT_EQ(owner->bumps, 1);
    }
    EXPECT_GT(rendererOff, 0);
    EXPECT_GT(targetOff, rendererOff);  // each step waits its frame before the next starts
    EXPECT_GT(done, targetOff);

    // Undoes the effects of the first run, so the last checks pass only if the steps act again.
    // Without clearing completions, RunToEnd would return at once.
    shape->SetEnabled(true);
    target->SetActive(true);
    completions = 0;
    Play(owner);
    EXPECT_EQ(owner->bumps, 2);
    RunToEnd();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shape->Enabled());
    EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(Sequences, StoppingTheScriptStopsItBetweenStepsAndDisablingTheOwnerStopsAll) {
    ScriptOwner* owner = MakeOwner(R"([
        {"kind": "WaitForFrame", "_frames": 3},
        {"kind": "SetActiveObject", "_objects": ["Target"], "_setActive": true}])",
                                   R"([{"name": "Target", "active": false}])");
    ASSERT_NE(owner, nullptr);
    SceneObject* target = Child(owner, "Target");

    // The handle stands for the script, not for the step it is waiting on, which is a routine of
    // its own.
    const engine::RoutineHandle script = Play(owner);
    Frames(1);
    owner->StopRoutine(script);
    EXPECT_EQ(owner->RunningRoutines(), 1);  // the step already started runs on
    // One of the step's three frames has passed, so three more are enough for it to finish.
    Frames(3);
    EXPECT_EQ(owner->RunningRoutines(), 0);
    // Extra frames to show that nothing starts the next step once the script is stopped.
    Frames(5);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(completions, 0);

    Play(owner);
    Frames(1);
    // Unlike stopping the handle, this ends the script and its current step together.
    owner->SetEnabled(false);
    EXPECT_EQ(owner->RunningRoutines(), 0);
    // Enabling the owner again must not resume the script: ten frames would be plenty for the wait
    // of three.
    owner->SetEnabled(true);
    Frames(10);
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(completions, 0);
}

// A skeletal animation step on "pop" (1.5 s) of the fixture skeleton.
struct SkeletalCase {
    // Becomes part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    bool waitUntilFinished;
    bool loop;
    double endsAfter;  // seconds from the start
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SkeletalCase; failures then print the name instead of raw bytes.
void PrintTo(const SkeletalCase& c, std::ostream* os) {
    *os << c.name;
}

class SkeletalStep : public Sequences, public testing::WithParamInterface<SkeletalCase> {};

TEST_P(SkeletalStep, EndsAfterOneCycleWhenWaitingElseAFrameLaterWhileItPlaysOn) {
    const SkeletalCase& c = GetParam();
    // The owner carries a SkeletonAnimation that starts on "idle", so finding "pop" on track 0
    // proves that the step changed it. The empty _skeletonAnimation reference is the owner itself.
    ScriptOwner* owner =
        MakeOwner(std::string(R"([{"kind": "SkeletalAnimationSequence", "_animationName": "pop",
                         "_skeletonAnimation": "", "_loop": )") +
                      (c.loop ? "true" : "false") + R"(, "_waitUntilFinished": )" +
                      (c.waitUntilFinished ? "true" : "false") + "}]",
                  "[]",
                  R"({"type": "SkeletonAnimation", "fields": {"_skeletonData": "anims/pop",
                                                     "_animationName": "idle"}},)");
    ASSERT_NE(owner, nullptr);
    auto* skeletal = owner->GetComponent<engine::SkeletonAnimation>();
    Play(owner);
    ASSERT_TRUE(skeletal->GetCurrent(0));
    EXPECT_EQ(skeletal->GetCurrent(0)->AnimationName(), "pop");
    EXPECT_EQ(skeletal->GetCurrent(0)->Loop(), c.loop);

    RunToEnd();
    ASSERT_EQ(completions, 1);
    EXPECT_GE(doneAt, c.endsAfter);
    // A waiting case must end between 1.5 and 1.55 s, the other between one and four frames after
    // the start.
    EXPECT_LE(doneAt, c.endsAfter + 3 * kFrame);
    if (!c.waitUntilFinished) {
        Frames(30);
        EXPECT_EQ(skeletal->GetCurrent(0)->AnimationName(), "pop");
        // Another 30 frames are 0.5 s, on top of those before completion, so the animation was
        // neither stopped nor restarted when the script went on.
        EXPECT_GT(skeletal->GetCurrent(0)->TrackTime(), 0.5f);
    }
}

// With a loop, waiting means one cycle, so the second case also ends after 1.5 s instead of never.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletalStep,
                         testing::Values(SkeletalCase{"WaitsForTheAnimation", true, false, 1.5},
                                         SkeletalCase{"WaitsOneCycleOfALoop", true, true, 1.5},
                                         SkeletalCase{"GoesOnWithoutWaiting", false, true, kFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequences, ASkeletonNotReadyAtInitIsAskedAgainAFrameLater) {
    // _loop and _waitUntilFinished are left to their defaults; the time check below counts on
    // waiting being the default.
    const std::string step = R"([{"kind": "SkeletalAnimationSequence", "_animationName": "pop",
                                  "_skeletonAnimation": ""}])";
    const std::string skeletalWithoutData = R"({"type": "SkeletonAnimation"},)";
    ScriptOwner* owner = MakeOwner(step, "[]", skeletalWithoutData);
    ASSERT_NE(owner, nullptr);
    auto* skeletal = owner->GetComponent<engine::SkeletonAnimation>();
    Play(owner);
    EXPECT_FALSE(skeletal->GetCurrent(0));
    // The skeleton is a static object, so the shared pointer gets a deleter that does nothing; the
    // usual one would delete memory that was never allocated with new.
    skeletal->SetSkeletonData(
        std::shared_ptr<const engine::SkeletonData>(&screens_test::PopSkeleton(), [](auto*) {}));
    Frames(1);
    ASSERT_TRUE(skeletal->GetCurrent(0));
    EXPECT_EQ(skeletal->GetCurrent(0)->AnimationName(), "pop");
    RunToEnd();
    // The animation starts one frame late, so the end comes no earlier than 1/60 + 1.5, about
    // 1.517 s.
    EXPECT_GE(doneAt, kFrame + 1.5);

    // Still not ready a frame later: the step is logged and the script goes on.
    engine::LogCapture log;
    ScriptOwner* late = MakeOwner(step, "[]", skeletalWithoutData);
    completions = 0;
    Play(late);
    // Ten frames are far fewer than the 90 that "pop" takes, so completing within them means the
    // step was given up, not played.
    RunToEnd(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Contains("SkeletalAnimationSequence"));
}

}  // namespace
