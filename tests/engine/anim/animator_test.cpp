#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/playhead.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "tests/engine/anim/json_record_reader.h"
#include "tests/support/engine_fixture.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::AnimatorTransition;
using engine::SceneObject;

namespace {

// A clip that moves the root's x from 0 to `to` over `length` seconds.
AnimationClip Slide(float length, float to) {
    AnimationClip c;
    c.curves.push_back({"", "position.x", AnimationCurve::Linear(0, 0, length, to)});
    return c;
}

AnimatorState State(const std::string& name, AnimationClip clip, bool loop = false) {
    AnimatorState s;
    s.name = name;
    s.inlineClip = std::move(clip);
    s.loop = loop;
    return s;
}

AnimatorTransition OnTrigger(const std::string& from, const std::string& to, const std::string& trigger) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = trigger;
    return t;
}

AnimatorTransition AtExit(const std::string& from, const std::string& to, float exitTime = 1.0f) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        engine::AnimAssetSource<AnimationClip>::SetLoader(nullptr);
        engine::AnimAssetSource<AnimatorController>::SetLoader(nullptr);
        engine::Log::SetConsoleEnabled(true);
        EngineTest::TearDown();
    }
    /// An animator on a new object, recording the states it enters and finishes.
    Animator* Make(AnimatorController c) {
        SceneObject* o = SceneObject::Create("chest");
        Animator* a = o->AddComponent<Animator>();
        a->OnStateEntered.Subscribe([this](const std::string& s) { entered.push_back(s); });
        a->OnStateFinished.Subscribe([this](const std::string& s) { finished.push_back(s); });
        a->SetController(std::move(c));
        return a;
    }
    float X(const Animator* a) const { return a->Owner().GetTransform().LocalPosition().x; }

    std::vector<std::string> entered;
    std::vector<std::string> finished;
    // Assets outlive the objects that use them, as the resource store's do.
    AnimationClip slide;
    AnimatorController shared;
};

// The chest: hidden until "begin", then appear, then idle; "open" from idle.
AnimatorController Chest() {
    AnimatorController c;
    c.states = {State("hidden", {}), State("appear", Slide(1.0f, 10.0f)),
                State("idle", Slide(2.0f, 1.0f), true), State("open", Slide(0.5f, -5.0f))};
    c.transitions = {OnTrigger("hidden", "appear", "begin"), AtExit("appear", "idle"),
                     OnTrigger("idle", "open", "open")};
    c.defaultState = "hidden";
    return c;
}

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreConsumedOnce) {
    AnimatorController c;
    c.states = {State("a", Slide(1, 1)), State("b", Slide(1, 2))};
    c.transitions = {OnTrigger("a", "b", "go"), OnTrigger("b", "a", "go")};
    Animator* a = Make(c);
    EXPECT_TRUE(a->IsInState("a"));

    a->SetTrigger("go");
    a->SetTrigger("go");  // setting twice still moves once
    Frames(1);
    EXPECT_TRUE(a->IsInState("b"));
    EXPECT_FALSE(a->IsTriggerSet("go"));
    Frames(5);
    EXPECT_TRUE(a->IsInState("b"));

    a->SetTrigger("go");
    a->ResetTrigger("go");
    Frames(2);
    EXPECT_TRUE(a->IsInState("b"));
    EXPECT_EQ(entered, (std::vector<std::string>{"a", "b"}));
}

// A transition from any state ("*" or no name) leaves every state but its target, and the
// list order decides between it and a state's own transition, also after a new controller.
TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryOtherStateInListOrder) {
    AnimatorController c;
    c.states = {State("a", Slide(1, 1)), State("b", Slide(1, 2)), State("hurt", Slide(1, 3))};
    c.transitions = {OnTrigger("a", "b", "go"), OnTrigger("*", "hurt", "hit"),
                     OnTrigger("", "a", "reset"), OnTrigger("hurt", "b", "hit")};
    Animator* a = Make(c);
    a->SetTrigger("go");
    a->SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(a->IsInState("b"));  // listed first
    Frames(1);
    EXPECT_TRUE(a->IsInState("hurt"));
    Frames(1);  // "hit" was taken: nothing moves
    EXPECT_TRUE(a->IsInState("hurt"));
    a->SetTrigger("hit");
    Frames(1);  // "*" -> hurt does not leave hurt; hurt's own transition does
    EXPECT_TRUE(a->IsInState("b"));
    a->SetTrigger("reset");
    Frames(1);
    EXPECT_TRUE(a->IsInState("a"));
    a->SetTrigger("reset");
    Frames(2);  // no way from a to a: the trigger waits
    EXPECT_TRUE(a->IsTriggerSet("reset"));
    EXPECT_EQ(entered, (std::vector<std::string>{"a", "b", "hurt", "b", "a"}));

    // A new controller of as many states: the old states' exits are gone.
    AnimatorController d;
    d.states = {State("x", Slide(1, 1)), State("y", Slide(1, 2)), State("z", Slide(1, 3))};
    d.transitions = {OnTrigger("x", "y", "reset")};
    a->SetController(d);
    Frames(1);
    EXPECT_TRUE(a->IsInState("y"));
}

TEST_F(AnimatorTest, UnusedTriggerWaitsForAStateThatTakesIt) {
    Animator* a = Make(Chest());
    a->SetTrigger("open");  // only idle can take it
    Frames(3);
    EXPECT_TRUE(a->IsInState("hidden"));
    a->SetTrigger("begin");
    Frames(1);
    EXPECT_TRUE(a->IsInState("appear"));
    a->Advance(1.0f);  // to the exit time, then "open" is still waiting in idle
    EXPECT_TRUE(a->IsInState("idle"));
    a->Advance(0.0f);
    EXPECT_TRUE(a->IsInState("open"));
}

TEST_F(AnimatorTest, NormalizedTimeAndExitTimeTransitions) {
    Animator* a = Make(Chest());
    a->SetTrigger("begin");
    a->Advance(0.0f);
    ASSERT_TRUE(a->IsInState("appear"));
    EXPECT_FLOAT_EQ(X(a), 0.0f);  // entering applies the clip's start at once

    a->Advance(0.25f);
    EXPECT_NEAR(a->NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(X(a), 2.5f, 1e-4f);
    a->Advance(0.5f);
    EXPECT_NEAR(a->NormalizedTime(), 0.75f, 1e-5f);
    EXPECT_TRUE(a->IsInState("appear"));
    a->Advance(0.25f);
    EXPECT_TRUE(a->IsInState("idle"));
    EXPECT_EQ(finished, (std::vector<std::string>{"appear"}));

    // A looping state counts whole cycles and plays its clip wrapped.
    a->Advance(3.0f);
    EXPECT_NEAR(a->NormalizedTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(X(a), 0.5f, 1e-4f);
    EXPECT_EQ(finished.size(), 1u);  // loops never finish
    EXPECT_EQ(entered, (std::vector<std::string>{"hidden", "appear", "idle"}));
}

TEST_F(AnimatorTest, ExitTimeBelowOneLeavesPartWay) {
    AnimatorController c;
    c.states = {State("a", Slide(2, 2)), State("b", {})};
    c.transitions = {AtExit("a", "b", 0.5f)};
    Animator* a = Make(c);
    a->Advance(0.9f);
    EXPECT_TRUE(a->IsInState("a"));
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("b"));
}

TEST_F(AnimatorTest, ConditionsOnParametersGateTransitions) {
    AnimatorController c;
    c.states = {State("idle", {}), State("push", {})};
    AnimatorTransition t;
    t.from = "idle";
    t.to = "push";
    t.conditions = {{"armed", "true", 0.0f}, {"force", ">", 2.0f}};
    c.transitions = {t};
    c.parameters = {{"armed", 1.0f}};
    Animator* a = Make(c);
    EXPECT_TRUE(a->GetBool("armed"));
    a->SetFloat("force", 2.0f);
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("idle"));
    a->SetInt("force", 3);
    a->SetBool("armed", false);
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("idle"));
    a->SetBool("armed", true);
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("push"));
    EXPECT_EQ(a->GetInt("force"), 3);
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceAndRejectsUnknownNames) {
    Animator* a = Make(Chest());
    EXPECT_TRUE(a->Play("open", 0.5f));
    EXPECT_TRUE(a->IsInState("open"));
    EXPECT_NEAR(X(a), -2.5f, 1e-4f);
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-5f);

    engine::LogCapture log;
    EXPECT_FALSE(a->Play("ShopExit"));
    EXPECT_TRUE(a->IsInState("open"));
    EXPECT_TRUE(log.Contains("no state \"ShopExit\""));
}

TEST_F(AnimatorTest, RunsOnScaledOrUnscaledFrameTime) {
    Animator* scaled = Make(Chest());
    Animator* unscaled = Make(Chest());
    unscaled->SetUnscaledTime(true);
    scaled->Play("appear");
    unscaled->Play("appear");
    engine::Time::SetTimeScale(0.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(scaled->NormalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled->NormalizedTime(), 0.25f, 1e-4f);
    scaled->SetSpeed(2.0f);
    engine::Time::SetTimeScale(1.0f);
    Frames(15);
    EXPECT_NEAR(scaled->NormalizedTime(), 0.5f, 1e-4f);
}

// Hears clip events on the animator's object, as a fluid hears "Cut".
class CutListener : public engine::Component, public engine::IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const std::string& name) override { heard.push_back(name); }
};

TEST_F(AnimatorTest, ClipEventsReachListenersOncePerLoop) {
    AnimationClip fill = Slide(1.0f, 1.0f);
    fill.events = {{0.0f, "start"}, {0.5f, "Cut"}};
    AnimatorController c;
    c.states = {State("fill", fill, true)};
    Animator* a = Make(c);
    auto* listener = a->Owner().AddComponent<CutListener>();
    std::vector<std::string> raised;
    a->OnAnimationEvent.Subscribe([&](const std::string& n) { raised.push_back(n); });

    Frames(150);  // 2.5 s at 60 frames per second
    EXPECT_EQ(raised, (std::vector<std::string>{"start", "Cut", "start", "Cut", "start", "Cut"}));
    EXPECT_EQ(listener->heard, raised);

    listener->SetEnabled(false);
    a->Advance(1.0f);
    EXPECT_EQ(listener->heard.size(), 6u);
    EXPECT_EQ(raised.size(), 8u);
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessKeepingState) {
    Animator* a = Make(Chest());
    a->SetFloat("speed", 4.0f);
    a->SetTrigger("begin");
    Frames(1);
    ASSERT_TRUE(a->IsInState("appear"));
    a->Owner().SetActive(false);
    a->Owner().SetActive(true);
    EXPECT_TRUE(a->IsInState("hidden"));
    EXPECT_EQ(a->GetFloat("speed"), 0.0f);

    // A state played while inactive is kept for the next enable.
    a->Owner().SetActive(false);
    a->Play("idle");
    a->Owner().SetActive(true);
    EXPECT_TRUE(a->IsInState("idle"));
}

TEST_F(AnimatorTest, ListenerSwitchingStateEndsTheUpdateCleanly) {
    AnimationClip clip = Slide(1.0f, 1.0f);
    clip.events = {{0.2f, "jump"}, {0.4f, "never"}};
    AnimatorController c;
    c.states = {State("a", clip), State("b", Slide(1.0f, 7.0f))};
    Animator* a = Make(c);
    std::vector<std::string> raised;
    a->OnAnimationEvent.Subscribe([&](const std::string& n) {
        raised.push_back(n);
        if (n == "jump") a->Play("b");
    });
    a->Advance(0.5f);
    EXPECT_EQ(raised, (std::vector<std::string>{"jump"}));
    EXPECT_TRUE(a->IsInState("b"));
    EXPECT_FLOAT_EQ(X(a), 0.0f);  // b at its start, not a's later pose
}

TEST_F(AnimatorTest, ListenerDestroyingTheObjectEndsTheUpdateSafely) {
    AnimationClip clip = Slide(1.0f, 1.0f);
    clip.events = {{0.1f, "boom"}, {0.2f, "after"}};
    AnimatorController c;
    c.states = {State("a", clip)};
    Animator* a = Make(c);
    int calls = 0;
    a->OnAnimationEvent.Subscribe([&](const std::string&) {
        ++calls;
        SceneObject::DestroyImmediate(&a->Owner());
    });
    a->Advance(0.5f);
    EXPECT_EQ(calls, 1);
}

// Destroys the first sibling of that name at once when its own object is switched off.
class Detonator : public engine::Component {
public:
    std::string victim;
    void OnDisable() override {
        for (engine::Transform* t : Owner().GetTransform().Parent()->Children())
            if (t->Owner().Name() == victim) return SceneObject::DestroyImmediate(&t->Owner());
    }
};

TEST_F(AnimatorTest, ClipsFindTheirTargetsAgainAfterRenamesAndDestruction) {
    AnimationClip clip;
    clip.curves.push_back({"Fuse", "active", AnimationCurve::Linear(0, 1, 1, 0)});
    clip.curves.push_back({"Panel", "position.x", AnimationCurve::Linear(0, 0, 1, 10)});
    AnimatorController c;
    c.states = {State("slide", clip, true)};
    Animator* a = Make(c);
    engine::Transform& door = a->Owner().GetTransform();
    SceneObject* panel = SceneObject::Create("Panel", &door);
    SceneObject* fuse = SceneObject::Create("Fuse", &door);
    fuse->AddComponent<Detonator>()->victim = "Panel";
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);

    // Renamed away: a new object under the name takes the curve.
    panel->SetName("Old");
    SceneObject* spare = SceneObject::Create("Spare", &door);
    a->Advance(0.1f);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);
    EXPECT_EQ(spare->GetTransform().LocalPosition().x, 0.0f);
    spare->SetName("Panel");
    a->Advance(0.1f);
    EXPECT_FLOAT_EQ(spare->GetTransform().LocalPosition().x, 4.5f);

    // The old panel, first of the two under the name, takes the curve back; then the first
    // curve switches the fuse off, which destroys it within the same sample, and the
    // second curve moves the one left.
    panel->SetName("Panel");
    EXPECT_EQ(door.Find("Panel"), &panel->GetTransform());
    a->Advance(0.2f);
    EXPECT_FALSE(fuse->ActiveSelf());
    EXPECT_EQ(door.Find("Panel"), &spare->GetTransform());
    EXPECT_FLOAT_EQ(spare->GetTransform().LocalPosition().x, 6.5f);
}

TEST_F(AnimatorTest, StatesLoadSharedClipsAndControllersByPath) {
    slide = Slide(1.0f, 4.0f);
    shared = Chest();
    shared.states[1].clip.path = "anims/slide";
    engine::AnimAssetSource<AnimationClip>::SetLoader(
        [this](const std::string& p) { return p == "anims/slide" ? &slide : nullptr; });
    engine::AnimAssetSource<AnimatorController>::SetLoader(
        [this](const std::string& p) { return p == "anims/chest" ? &shared : nullptr; });

    SceneObject* o = SceneObject::Create("chest");
    o->SetActive(false);
    auto* a = o->AddComponent<Animator>();
    auto json = nlohmann::json::parse(R"({"_controller": "anims/chest", "_speed": 2})");
    anim_test::JsonRecordReader reader(json);
    a->Visit(reader);
    EXPECT_TRUE(reader.Errors().empty());
    o->SetActive(true);
    EXPECT_TRUE(a->IsInState("hidden"));
    a->Play("appear");
    a->Advance(0.25f);
    EXPECT_NEAR(X(a), 2.0f, 1e-4f);  // the shared clip, at twice the speed

    engine::LogCapture log;
    SceneObject* broken = SceneObject::Create("broken");
    broken->SetActive(false);
    auto* b = broken->AddComponent<Animator>();
    auto bad = nlohmann::json::parse(R"({"_controller": "anims/missing"})");
    anim_test::JsonRecordReader badReader(bad);
    b->Visit(badReader);
    broken->SetActive(true);
    EXPECT_TRUE(log.Contains("controller \"anims/missing\" did not load"));
    EXPECT_EQ(b->CurrentStateName(), "");
    b->Advance(1.0f);  // an animator without a controller does nothing
}

TEST_F(AnimatorTest, ReportsAuthoringMistakesOnce) {
    AnimatorController c = Chest();
    c.transitions.push_back(OnTrigger("idle", "gone", "x"));
    c.transitions[0].conditions = {{"p", "approximately", 0.0f}};
    c.states[1].inlineClip.curves.push_back({"lid", "rotation", AnimationCurve::Linear(0, 0, 1, 1)});
    engine::LogCapture log;
    Animator* a = Make(c);
    a->Advance(0.1f);
    a->Advance(0.1f);
    EXPECT_EQ(log.Count("to unknown state \"gone\""), 1);
    EXPECT_EQ(log.Count("unknown condition op \"approximately\""), 1);
    EXPECT_EQ(log.Count("state \"appear\": no object \"lid\""), 1);
}

// A looping turn of one curve, as a portal's swirl plays it, lands on the value of the clip
// at the wrapped time to the last bit: over steps of every size (none, negative, several
// cycles at once) and speeds changed while it plays.
TEST_F(AnimatorTest, SteadyLoopAppliesTheClipAtTheWrappedTimeBitForBit) {
    AnimationClip spin;
    AnimationCurve turn;
    turn.keys = {{0.0f, 0.0f, 0.0f, 0.0f, engine::EInterpolation::Linear}, {1.6f, -360.0f}};
    spin.curves.push_back({"Swirl", "rotation", turn});
    AnimatorController c;
    c.states = {State("Spin", spin, true)};
    c.states[0].speed = 0.75f;
    Animator* a = Make(c);
    SceneObject* swirl = SceneObject::Create("Swirl", &a->Owner().GetTransform());
    a->SetSpeed(1.5f);

    const double length = spin.Length();
    const float steps[] = {1.0f / 60.0f, 0.0f, -0.5f, 1.0f / 30.0f, 5.0f, 1e-6f, 0.4f};
    double time = 0.0;
    for (int i = 0; i < 700; ++i) {
        if (i == 350) a->SetSpeed(0.5f);
        const float dt = steps[i % 7];
        a->Advance(dt);
        double step = static_cast<double>(dt) * a->Speed() * 0.75f;
        if (!(step > 0.0)) step = 0.0;
        time += step;
        const float want = turn.Evaluate(static_cast<float>(std::fmod(time, length)));
        ASSERT_EQ(swirl->GetTransform().LocalRotation(), want) << i;
        ASSERT_EQ(a->StateTime(), static_cast<float>(time)) << i;
    }
}

// Whatever an update skips in a state that cannot change (no trigger set, nothing to raise,
// a clip played out) is worked out again on every way into another state or controller.
TEST_F(AnimatorTest, StatesPlayTheirOwnWayAfterEveryChange) {
    AnimationClip spin;
    spin.curves.push_back({"", "rotation", AnimationCurve::Linear(0, 0, 1, 90)});
    AnimationClip fill = Slide(0.5f, 4.0f);
    fill.events = {{0.25f, "Cut"}};
    AnimatorController c;
    c.states = {State("Idle", {}, true), State("Spin", spin, true), State("Fill", fill)};
    AnimatorTransition full;
    full.from = "Spin";
    full.to = "Fill";
    full.conditions = {{"full", "true", 0.0f}};
    c.transitions = {OnTrigger("Idle", "Spin", "go"), full, OnTrigger("Fill", "Idle", "again")};
    Animator* a = Make(c);
    engine::Transform& t = a->Owner().GetTransform();
    std::vector<std::string> raised;
    a->OnAnimationEvent.Subscribe([&](const std::string& n) { raised.push_back(n); });

    a->SetTrigger("again");  // Fill's own: Idle waits with it set
    Frames(5);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->SetTrigger("go");
    a->Advance(0.0f);
    EXPECT_TRUE(a->IsInState("Spin"));
    EXPECT_TRUE(a->IsTriggerSet("again"));
    a->Advance(0.5f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 45.0f);
    a->Advance(0.75f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 22.5f);

    // A condition, not a trigger: checked on every update of the loop.
    a->SetBool("full", true);
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("Fill"));
    a->ResetTrigger("again");
    a->Advance(0.3f);
    a->Advance(0.3f);
    EXPECT_EQ(raised, (std::vector<std::string>{"Cut"}));
    EXPECT_EQ(finished, (std::vector<std::string>{"Fill"}));
    // Played out, the clip still holds its end pose on every update.
    t.SetLocalPosition({-1.0f, 0.0f});
    a->Advance(0.1f);
    EXPECT_FLOAT_EQ(X(a), 4.0f);
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(finished.size(), 1u);
    a->SetTrigger("again");
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("Idle"));

    // Play, a new controller and a restart each start the new state's own way.
    a->SetBool("full", false);
    a->Play("Spin", 0.5f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 45.0f);
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 67.5f);
    AnimatorController d = c;
    d.states[1].inlineClip = Slide(2.0f, 2.0f);
    a->SetController(d);
    a->Play("Spin");
    a->Advance(0.5f);
    EXPECT_FLOAT_EQ(X(a), 0.5f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 67.5f);  // the old clip no longer drives
    a->Owner().SetActive(false);
    a->Owner().SetActive(true);
    EXPECT_TRUE(a->IsInState("Idle"));
    a->Advance(0.5f);
    EXPECT_FLOAT_EQ(X(a), 0.5f);
}

// A looping state with nothing to apply only counts its time, until a way out opens: by a
// condition (checked on every update) or by a trigger, and again after it is entered anew.
TEST_F(AnimatorTest, AnIdleLoopCountsItsTimeUntilAWayOutOpens) {
    for (const bool byTrigger : {false, true}) {
        AnimatorController c;
        c.states = {State("Wait", {}, true), State("Go", Slide(1.0f, 2.0f))};
        AnimatorTransition out = byTrigger ? OnTrigger("Wait", "Go", "go") : AnimatorTransition{};
        out.from = "Wait";
        out.to = "Go";
        if (!byTrigger) out.conditions = {{"ready", "true", 0.0f}};
        c.transitions = {out};
        Animator* a = Make(c);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 4; ++i) a->Advance(0.25f);
            ASSERT_TRUE(a->IsInState("Wait")) << byTrigger;
            EXPECT_EQ(a->StateTime(), 1.0f) << byTrigger;
            a->Advance(-1.0f);  // a step back counts as none
            EXPECT_EQ(a->StateTime(), 1.0f) << byTrigger;
            if (byTrigger)
                a->SetTrigger("go");
            else
                a->SetBool("ready", true);
            a->Advance(0.5f);
            EXPECT_TRUE(a->IsInState("Go")) << byTrigger;
            EXPECT_FLOAT_EQ(X(a), 0.0f) << byTrigger;  // entered at its start
            a->Advance(0.5f);
            EXPECT_FLOAT_EQ(X(a), 1.0f) << byTrigger;
            a->SetBool("ready", false);
            a->Play("Wait");
            EXPECT_EQ(a->StateTime(), 0.0f) << byTrigger;
        }
        SceneObject::DestroyImmediate(&a->Owner());
    }
}

// A looping clip of one curve finds its target again after renames and destruction, and a
// property registered after it started.
TEST_F(AnimatorTest, OneCurveLoopFindsItsTargetAgain) {
    static int run = 0;  // a name of its own each run: registrations last for the process
    const std::string property = "LateProbe.value" + std::to_string(run++);
    AnimationClip clip;
    clip.curves.push_back({"Panel", "position.x", AnimationCurve::Linear(0, 0, 1, 10)});
    AnimationClip late;
    late.curves.push_back({"", property, AnimationCurve::Linear(0, 0, 1, 10)});
    AnimatorController c;
    c.states = {State("slide", clip, true), State("late", late, true)};
    Animator* a = Make(c);
    SceneObject* panel = SceneObject::Create("Panel", &a->Owner().GetTransform());
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);
    panel->SetName("Old");
    SceneObject* spare = SceneObject::Create("Panel", &a->Owner().GetTransform());
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(spare->GetTransform().LocalPosition().x, 5.0f);
    SceneObject::DestroyImmediate(spare);
    a->Advance(0.25f);  // no target left: nothing to apply, nothing touched
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, 2.5f);

    static float value;  // the setter outlives the test
    value = 0.0f;
    a->Play("late");
    a->Advance(0.25f);
    EXPECT_TRUE(engine::AnimatedProperty::RegisterFloat(property, [](SceneObject&, float v) {
        value = v;
        return true;
    }));
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

// A looping turn of a child finds its wheel again after a rename and a destruction, a
// turning state with a way out still takes it, and a trigger left after another was
// consumed still moves the next state.
TEST_F(AnimatorTest, TurningLoopsFindTheirTargetAndTriggersOutlastAConsumedOne) {
    AnimationCurve quarter;  // linear keys: the loop's steady update applies them itself
    quarter.keys = {{0.0f, 0.0f, 0.0f, 0.0f, engine::EInterpolation::Linear}, {1.0f, 90.0f}};
    AnimationClip turn;
    turn.curves.push_back({"Wheel", "rotation", quarter});
    AnimatorController c;
    c.states = {State("Spin", turn, true), State("Whirl", turn, true),
                State("a", Slide(1, 1), true), State("b", Slide(1, 2), true)};
    c.transitions = {OnTrigger("Whirl", "a", "leave"), OnTrigger("a", "b", "x"),
                     OnTrigger("b", "a", "y")};
    Animator* a = Make(c);
    SceneObject* wheel = SceneObject::Create("Wheel", &a->Owner().GetTransform());
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(wheel->GetTransform().LocalRotation(), 22.5f);
    wheel->SetName("Old");
    SceneObject* spare = SceneObject::Create("Wheel", &a->Owner().GetTransform());
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(wheel->GetTransform().LocalRotation(), 22.5f);
    EXPECT_FLOAT_EQ(spare->GetTransform().LocalRotation(), 45.0f);
    SceneObject::DestroyImmediate(spare);
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(wheel->GetTransform().LocalRotation(), 22.5f);
    wheel->SetName("Wheel");
    a->Advance(0.25f);
    EXPECT_FLOAT_EQ(wheel->GetTransform().LocalRotation(), 0.0f);  // a full turn: 1 s

    a->Play("Whirl");
    a->Advance(0.5f);
    EXPECT_FLOAT_EQ(wheel->GetTransform().LocalRotation(), 45.0f);
    a->SetTrigger("leave");
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("a"));

    a->SetTrigger("x");
    a->SetTrigger("y");
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("b"));
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("a"));
    a->Advance(0.1f);
    EXPECT_TRUE(a->IsInState("a"));
    EXPECT_EQ(entered, (std::vector<std::string>{"Spin", "Whirl", "a", "b", "a"}));
}

// A non-looping clip raises, step by step, exactly what a walk of the playhead passes
// (a step that passes none is not walked), then holds its end value.
TEST_F(AnimatorTest, NonLoopingClipRaisesWhatTheWalkPasses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<float>> eventSets = {
        {}, {0.0f}, {0.3f, 0.3f, 0.9f}, {1.0f, 1.5f}, {nan, 0.5f}, {0.5f, nan}};
    const float steps[] = {0.0f, 1.0f / 60.0f, 0.1f, 0.0f, 0.25f, 1.0f / 30.0f, 0.3f, 0.5f, 0.2f};
    for (const std::vector<float>& times : eventSets) {
        AnimationClip clip = Slide(1.0f, 8.0f);
        for (std::size_t i = 0; i < times.size(); ++i)
            clip.events.push_back({times[i], "e" + std::to_string(i)});
        AnimatorController c;
        c.states = {State("fill", clip)};
        Animator* a = Make(c);
        std::vector<std::string> raised;
        a->OnAnimationEvent.Subscribe([&](const std::string& n) { raised.push_back(n); });
        double time = 0.0;
        for (float dt : steps) {
            std::vector<std::string> want;
            engine::WalkPlayhead(
                time, time + dt, 1.0, false, clip.events,
                [&](const engine::AnimationEvent& e) {
                    want.push_back(e.name);
                    return true;
                },
                [] { return true; });
            time += dt;
            raised.clear();
            a->Advance(dt);
            ASSERT_EQ(raised, want) << times.size() << " events, at " << time;
            ASSERT_FLOAT_EQ(X(a), clip.curves[0].curve.Evaluate(std::min(static_cast<float>(time), 1.0f)));
        }
        EXPECT_EQ(finished.size(), 1u);
        finished.clear();
        a->Owner().GetTransform().SetLocalPosition({-1.0f, 0.0f});
        a->Advance(0.1f);
        EXPECT_EQ(X(a), 8.0f);
        SceneObject::DestroyImmediate(&a->Owner());
    }
}

TEST_F(AnimatorTest, IsRegisteredForContent) {
    EXPECT_TRUE(engine::ComponentRegistry::Has("Animator"));
    EXPECT_TRUE(engine::ComponentRegistry::Has("SkeletonAnimation"));
}

}  // namespace
