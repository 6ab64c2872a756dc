/*
 * Checks how a component that listens to a skeletal animation runs its authored actions when a
 * named event occurs. MakeListener builds the skeleton, its listener and any children from JSON,
 * and the tests then either let the animation play through frames or raise events on its state by
 * hand. Results are read from the scene (spawned children, active flags) or from a recording
 * haptics backend. That backend is global, so TearDown detaches it after each test.
 */
#include "game/screens/skeletal_events_component.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/platform/haptics.h"
#include "engine/render/particle_system.h"
#include "game/foundation/saves.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using engine::EHapticPattern;
using engine::SceneObject;

class SkeletalEvents : public screens_test::ScreensTest {
protected:
    // The backend goes first, while the fixture's world still exists; a recording one left behind
    // would carry over into the next test.
    void TearDown() override {
        engine::Haptics::SetBackend(nullptr);
        ScreensTest::TearDown();
    }
    /// A skeletal animation playing `animation` with an events component for `eventName`
    /// running `actions` (a JSON array), and the given children.
    SceneObject* MakeListener(const std::string& animation, const std::string& eventName,
                              const std::string& actions, const std::string& children = "[]") {
        // The arguments are spliced in as raw text. `animation` and `eventName` land inside quotes
        // without escaping, while `actions` and `children` must already be complete JSON arrays.
        return Make(R"({"name": "Skeleton", "components": [
            {"type": "SkeletonAnimation", "fields": {"_skeletonData": "anims/pop",
                                                     "_animationName": ")" +
                    animation + R"(", "_loop": true}},
            {"type": "SkeletalEventsComponent", "fields": {"_eventName": ")" +
                    eventName + R"(", "_skeletonAnimation": "", "_actions": )" + actions +
                    R"(}}], "children": )" + children + "}");
    }
};

// The first two actions have a visible effect; the last two, with no particle or no parent, must
// do nothing and must not stop the run.
TEST_F(SkeletalEvents, ActionsRunInOrderOncePerOccurrenceOfTheirEventOnly) {
    // "pop" loops every 1.5 s with "burst" at 0.5 s and "shake" at 1 s.
    SceneObject* root = MakeListener("pop", "burst", R"([
        {"kind": "EnableSceneObjects", "_sceneObjects": ["Flag"], "_enable": true},
        {"kind": "ParticleEventAction", "_particle": "spark", "_parent": "Emitter"},
        {"kind": "ParticleEventAction", "_particle": "", "_parent": "Emitter"},
        {"kind": "ParticleEventAction", "_particle": "spark", "_parent": null}])",
                                     R"([{"name": "Emitter", "transform": {"position": [5, 5]}},
                                         {"name": "Flag", "active": false}])");
    ASSERT_NE(root, nullptr);
    engine::Transform& emitter = *root->GetTransform().Find("Emitter");
    SceneObject& flag = root->GetTransform().Find("Flag")->Owner();

    // 25 frames at 60 a second stop short of the "burst" at 0.5 s, so nothing may have happened
    // yet.
    Frames(25);  // 0.42 s
    EXPECT_EQ(emitter.ChildCount(), 0);
    EXPECT_FALSE(flag.ActiveSelf());
    // 100 frames in all: past the loop point at 1.5 s but before the next "burst" at 2.0 s. One
    // child therefore shows that "shake" ran nothing and that the action without a particle made
    // nothing.
    Frames(75);  // 1.67 s: one "burst", one "shake"
    ASSERT_EQ(emitter.ChildCount(), 1);
    EXPECT_TRUE(flag.ActiveSelf());
    engine::Transform& spark = *emitter.GetChild(0);
    EXPECT_EQ(spark.Owner().Name(), "Spark");
    EXPECT_NE(spark.Owner().GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_FLOAT_EQ(spark.LocalPosition().x, 1.0f);  // the template's local placement
    EXPECT_FLOAT_EQ(spark.LocalPosition().y, 2.0f);
    // The parent offset is added to the local one: 5 + 1 = 6 and 5 + 2 = 7.
    EXPECT_FLOAT_EQ(spark.Position().x, 6.0f);
    EXPECT_FLOAT_EQ(spark.Position().y, 7.0f);
    EXPECT_EQ(root->GetTransform().ChildCount(), 2);  // nothing made without a parent

    // 160 frames in all; the looped "burst" fell at 1.5 + 0.5 = 2.0 s. The first spark is still
    // there, so the count grows to 2.
    Frames(60);  // 2.67 s: the second "burst"
    EXPECT_EQ(emitter.ChildCount(), 2);
}

TEST_F(SkeletalEvents, OutlivingItsSkeletalAnimationIsSafe) {
    SceneObject* root = MakeListener("pop", "burst", "[]");
    ASSERT_NE(root, nullptr);
    Frames(1);
    // The animation goes before its listener, so the listener first lives a frame without it and
    // is then torn down. There is nothing to compare: the test passes by getting through these
    // steps.
    SceneObject::DestroyImmediate(root->GetComponent<engine::SkeletonAnimation>());
    Frames(1);
    SceneObject::DestroyImmediate(root);
    Frames(1);
}

// A "buzz" event heard with the vibration setting at `setting`.
struct VibrationCase {
    const char* name;
    int setting;
    std::optional<int> kind;  // the authored `_vibration`; none keeps the default
    std::vector<EHapticPattern> played;
};

void PrintTo(const VibrationCase& c, std::ostream* os) {
    *os << c.name;
}

class Vibration : public SkeletalEvents, public testing::WithParamInterface<VibrationCase> {};

TEST_P(Vibration, PlaysItsPatternOnlyWhileVibrationIsOn) {
    const VibrationCase& c = GetParam();
    // Setting and backend are in place before the listener exists, so the result doesn't depend on
    // when either is read.
    kelvane::Saves::VibrationSetting().SetValue(c.setting);
    engine::RecordingHaptics& haptics = engine::Haptics::UseRecording();
    const std::string action = c.kind ? R"({"kind": "VibrationEventAction", "_vibration": )" +
                                            std::to_string(*c.kind) + "}"
                                      : R"({"kind": "VibrationEventAction"})";
    SceneObject* root = MakeListener("idle", "buzz", "[" + action + "]");
    ASSERT_NE(root, nullptr);
    Frames(1);  // it listens from its first frame
    auto& state = root->GetComponent<engine::SkeletonAnimation>()->State();
    // Raised by hand, so the test needs no "buzz" keyed in the "idle" animation and no wait for
    // playback.
    state.OnEvent.Raise("buzz");
    state.OnEvent.Raise("Buzz");  // names compare exactly
    // Both raises feed one list, so a reaction to "Buzz" would show up as an extra entry.
    std::vector<EHapticPattern> played;
    for (const auto& p : haptics.Played()) played.push_back(p.pattern);
    EXPECT_EQ(played, c.played);
}

// The setting of 2 in the Failure case shows that a value other than 1 also counts as on. The case
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Vibration,
    testing::Values(VibrationCase{"OffPlaysNothing", 0, 5, {}},
                    VibrationCase{
                        "OnPlaysMediumByDefault", 1, std::nullopt, {EHapticPattern::MediumImpact}},
                    VibrationCase{"SelectionIsStoredAsZero", 1, 0, {EHapticPattern::Selection}},
                    VibrationCase{"FailureIsStoredAsThree", 2, 3, {EHapticPattern::Failure}},
                    VibrationCase{"HeavyIsStoredAsSix", 1, 6, {EHapticPattern::HeavyImpact}},
                    VibrationCase{"NonePlaysNothing", 1, 7, {}},
                    VibrationCase{"AnUnknownKindPlaysNothing", 1, 12, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
