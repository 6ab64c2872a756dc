/*
 * Samples animation clips onto scene objects and reads the results back from transforms and
 * components. A clip holds pose tracks, float curves and colour tracks; SampleAnimation finds each
 * target by its path below the given root and writes the values for one time, poses before curves,
 * so a curve wins where both drive the same value. Component properties go through setters
 * registered by name, two of which are added here for a small probe component. The remaining tests
 * cover the direct route to transform values, the list of tracks that find no target, and loading
 * from JSON text.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/anim/animated_property.h"
#include "engine/core/scene_object.h"
#include "tests/engine/anim/json_record_reader.h"
#include "tests/support/engine_fixture.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::PoseKey;
using engine::PoseTrack;
using engine::SceneObject;
using engine::Vector2;

namespace {

// A component with an animatable value and colour, as a renderer would have.
class ClipProbe : public engine::Component {
public:
    float value = 0.0f;
    Color color = Color::White();
};

// Initialised before the tests run, which registers both setters under their names; the first test
// asserts the result. The && registers the colour only if the float succeeded.
const bool kProbeProperties =
    AnimatedProperty::RegisterFloatOf<ClipProbe>("ClipProbe.value", [](ClipProbe& p, float v) { p.value = v; }) &&
    AnimatedProperty::RegisterColorOf<ClipProbe>("ClipProbe.color", [](ClipProbe& p, Color c) { p.color = c; });

class AnimationClipTest : public testing_support::EngineTest {};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

// A recorded path of the root: three poses a second apart.
AnimationClip RecordedPath() {
    AnimationClip clip;
    clip.name = "path";
    PoseTrack track;
    // Blending is linear between keys: at 0.5 this gives position (1, 2), rotation 45 and scale
    // 1.5. The middle key bends the path, so a sample that skipped it would show.
    track.keys = {PoseKey{0.0f, {0, 0}, 0.0f, {1, 1}}, PoseKey{1.0f, {2, 4}, 90.0f, {2, 2}},
                  PoseKey{2.0f, {4, 0}, 180.0f, {1, 1}}};
    clip.poses.push_back(track);
    return clip;
}

TEST_F(AnimationClipTest, SamplingAppliesRecordedPosesAndClampsOutsideTheClip) {
    ASSERT_TRUE(kProbeProperties);
    SceneObject* ball = SceneObject::Create("ball");
    AnimationClip clip = RecordedPath();
    EXPECT_FLOAT_EQ(clip.Length(), 2.0f);

    clip.SampleAnimation(*ball, 0.5f);
    engine::Transform& t = ball->GetTransform();
    ExpectNear(t.LocalPosition(), {1, 2});
    EXPECT_NEAR(t.LocalRotation(), 45.0f, 1e-4f);
    ExpectNear(t.LocalScale(), {1.5f, 1.5f});

    clip.SampleAnimation(*ball, 1.0f);
    ExpectNear(t.LocalPosition(), {2, 4});

    clip.SampleAnimation(*ball, 9.0f);  // past the end: the last pose
    ExpectNear(t.LocalPosition(), {4, 0});
    EXPECT_NEAR(t.LocalRotation(), 180.0f, 1e-4f);

    clip.duration = 1.5f;  // an authored length shorter than the keys cuts the sampling
    clip.SampleAnimation(*ball, 9.0f);
    // Time 9 is cut to 1.5, halfway between (2, 4) and (4, 0).
    ExpectNear(t.LocalPosition(), {3, 2});

    clip.SampleAnimation(*ball, -3.0f);
    ExpectNear(t.LocalPosition(), {0, 0});
}

TEST_F(AnimationClipTest, PoseTracksWriteOnlyTheirEnabledParts) {
    SceneObject* ball = SceneObject::Create("ball");
    // No key has scale 3, so finding it afterwards proves the track left the scale alone.
    ball->GetTransform().SetLocalScale({3, 3});
    AnimationClip clip = RecordedPath();
    clip.poses[0].writeScale = false;
    // A stepped track holds the last key reached: at 1.9 that is the one at 1.0, giving (2, 4),
    // where blending would give (3.8, 0.4).
    clip.poses[0].stepped = true;
    clip.SampleAnimation(*ball, 1.9f);
    ExpectNear(ball->GetTransform().LocalPosition(), {2, 4});
    ExpectNear(ball->GetTransform().LocalScale(), {3, 3});
}

TEST_F(AnimationClipTest, CurvesDriveNamedPropertiesOfObjectsBelowTheRoot) {
    SceneObject* root = SceneObject::Create("chest");
    SceneObject* lid = SceneObject::Create("lid", &root->GetTransform());
    SceneObject* glow = SceneObject::Create("glow", &lid->GetTransform());
    auto* probe = glow->AddComponent<ClipProbe>();

    AnimationClip clip;
    // Paths are relative to the sampled root and leave out its own name; an empty path means the
    // root itself.
    clip.curves.push_back({"lid", "rotation", AnimationCurve::Linear(0, 0, 1, -90)});
    clip.curves.push_back({"lid", "position.y", AnimationCurve::Linear(0, 1, 1, 2)});
    clip.curves.push_back({"", "scale.x", AnimationCurve::Linear(0, 1, 1, 3)});
    // A float drives the active flag, and 0 switches the object off. The curve after it still
    // reaches the probe, so an inactive target keeps receiving values.
    clip.curves.push_back({"lid/glow", "active", AnimationCurve::Constant(0, 1, 0)});
    clip.curves.push_back({"lid/glow", "ClipProbe.value", AnimationCurve::Linear(0, 0, 1, 8)});
    engine::ColorBinding fade{"lid/glow", "ClipProbe.color", {}};
    // From opaque red to transparent blue: halfway, red and alpha are both 0.5.
    fade.track.keys = {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    clip.colors.push_back(fade);
    EXPECT_TRUE(clip.MissingTargets(*root).empty());

    clip.SampleAnimation(*root, 0.5f);
    EXPECT_NEAR(lid->GetTransform().LocalRotation(), -45.0f, 1e-4f);
    EXPECT_NEAR(lid->GetTransform().LocalPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(root->GetTransform().LocalScale().y, 1.0f, 1e-4f);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_NEAR(probe->value, 4.0f, 1e-4f);
    EXPECT_NEAR(probe->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(probe->color.a, 0.5f, 1e-4f);
}

TEST_F(AnimationClipTest, ComponentPropertiesReachTheFirstLiveComponentOfEachTarget) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    auto* first = a->AddComponent<ClipProbe>();
    auto* second = a->AddComponent<ClipProbe>();
    auto* other = b->AddComponent<ClipProbe>();
    // The same property name is set on two objects in turn, so the component found for one must
    // not be reused for the other.
    EXPECT_TRUE(AnimatedProperty::SetFloat(*a, "ClipProbe.value", 1));
    EXPECT_TRUE(AnimatedProperty::SetFloat(*b, "ClipProbe.value", 2));
    EXPECT_EQ(first->value, 1.0f);
    EXPECT_EQ(other->value, 2.0f);
    // The first one goes: the next one of the object takes the values.
    SceneObject::DestroyImmediate(first);
    EXPECT_TRUE(AnimatedProperty::SetFloat(*a, "ClipProbe.value", 3));
    EXPECT_EQ(second->value, 3.0f);
    // Added while the second is alive, so it comes later in the order and keeps its initial 0.
    auto* third = a->AddComponent<ClipProbe>();
    EXPECT_TRUE(AnimatedProperty::SetFloat(*a, "ClipProbe.value", 4));
    EXPECT_EQ(second->value, 4.0f);
    EXPECT_EQ(third->value, 0.0f);
    SceneObject::DestroyImmediate(second);
    SceneObject::DestroyImmediate(third);
    // With no live component of that type left, the call reports failure.
    EXPECT_FALSE(AnimatedProperty::SetFloat(*a, "ClipProbe.value", 5));
}

// The transform properties applied straight to the transform do what their setters do, bit
// for bit, each on its own value; every other property keeps its setter.
TEST_F(AnimationClipTest, TransformChannelsDriveTheirOwnValueOnly) {
    using Channel = AnimatedProperty::ETransformChannel;
    // Holds the whole expected transform after one property is set, so a change that spills into
    // another value is caught.
    struct Case {
        const char* name;
        Channel channel;
        Vector2 position, scale;
        float rotation;
    };
    // Each starts from position (1.25, -2.5), scale (0.5, 3), rotation 12 and is set to 7.1.
    const Case cases[] = {
        {"position.x", Channel::PositionX, {7.1f, -2.5f}, {0.5f, 3.0f}, 12.0f},
        {"position.y", Channel::PositionY, {1.25f, 7.1f}, {0.5f, 3.0f}, 12.0f},
        {"scale.x", Channel::ScaleX, {1.25f, -2.5f}, {7.1f, 3.0f}, 12.0f},
        {"scale.y", Channel::ScaleY, {1.25f, -2.5f}, {0.5f, 7.1f}, 12.0f},
        {"rotation", Channel::Rotation, {1.25f, -2.5f}, {0.5f, 3.0f}, 7.1f}};
    for (const Case& c : cases) {
        const AnimatedProperty::FloatSetter* setter = AnimatedProperty::FindFloat(c.name);
        ASSERT_NE(setter, nullptr);
        // Maps a setter found by name back to its channel, which lets a caller skip the setter and
        // write through ApplyChannel.
        EXPECT_EQ(AnimatedProperty::ChannelOf(setter), c.channel) << c.name;
        SceneObject* bySetter = SceneObject::Create("a");
        SceneObject* direct = SceneObject::Create("b");
        for (SceneObject* o : {bySetter, direct}) {
            o->GetTransform().SetLocalPosition({1.25f, -2.5f});
            o->GetTransform().SetLocalScale({0.5f, 3.0f});
            o->GetTransform().SetLocalRotation(12.0f);
        }
        EXPECT_TRUE((*setter)(*bySetter, 7.1f));
        AnimatedProperty::ApplyChannel(direct->GetTransform(), c.channel, 7.1f);
        for (SceneObject* o : {bySetter, direct}) {
            const engine::Transform& t = o->GetTransform();
            // Compared exactly, not within a tolerance, because both routes must store the same
            // bits.
            EXPECT_EQ(t.LocalPosition().x, c.position.x) << c.name;
            EXPECT_EQ(t.LocalPosition().y, c.position.y) << c.name;
            EXPECT_EQ(t.LocalScale().x, c.scale.x) << c.name;
            EXPECT_EQ(t.LocalScale().y, c.scale.y) << c.name;
            EXPECT_EQ(t.LocalRotation(), c.rotation) << c.name;
            EXPECT_EQ(t.Position().x, c.position.x) << c.name;  // the world pose follows too
        }
    }
    // None means the property has to go through its setter. A null setter gives None as well, so a
    // failed lookup can be passed straight in.
    EXPECT_EQ(AnimatedProperty::ChannelOf(AnimatedProperty::FindFloat("active")), Channel::None);
    EXPECT_EQ(AnimatedProperty::ChannelOf(AnimatedProperty::FindFloat("ClipProbe.value")),
              Channel::None);
    EXPECT_EQ(AnimatedProperty::ChannelOf(nullptr), Channel::None);
}

TEST_F(AnimationClipTest, ListsTracksThatCannotApply) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject::Create("arm", &root->GetTransform());
    AnimationClip clip;
    clip.curves.push_back({"arm", "rotation", AnimationCurve::Linear(0, 0, 1, 1)});
    // This one fails on its path, the next curve and the colour on their property names; the first
    // curve is valid and must not be listed.
    clip.curves.push_back({"leg", "rotation", AnimationCurve::Linear(0, 0, 1, 1)});
    clip.curves.push_back({"arm", "Nothing.value", AnimationCurve::Linear(0, 0, 1, 1)});
    clip.colors.push_back({"arm", "Nothing.color", {}});
    auto missing = clip.MissingTargets(*root);
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_NE(missing[0].find("\"leg\""), std::string::npos);
    EXPECT_NE(missing[1].find("Nothing.value"), std::string::npos);
    EXPECT_NE(missing[2].find("Nothing.color"), std::string::npos);
    clip.SampleAnimation(*root, 0.5f);  // the rest still applies
    EXPECT_NEAR(root->GetTransform().Find("arm")->LocalRotation(), 0.5f, 1e-5f);
}

TEST_F(AnimationClipTest, LoadsFromContent) {
    std::vector<std::string> errors;
    // The pose keys and events stand out of time order; loading has to sort them, as the checks on
    // events[0] and on the halfway pose show.
    auto clip = anim_test::LoadRecordText<AnimationClip>(R"({
        "name": "tutorial_0",
        "frameRate": 50,
        "poses": [{"path": "", "keys": [
            {"time": 0.04, "position": {"x": 2, "y": 1}, "rotation": 10},
            {"time": 0.0, "position": {"x": 0, "y": 1}}
        ]}],
        "curves": [{"path": "", "property": "rotation",
                    "curve": {"keys": [{"time": 0, "value": 5}, {"time": 0.02, "value": 6}]}}],
        "events": [{"time": 0.03, "name": "b"}, {"time": 0.01, "name": "a"}]
    })", &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(clip.FrameTime(), 0.02f);
    // The latest time in the clip is the pose key at 0.04; the last event is at 0.03 and the curve
    // ends at 0.02.
    EXPECT_FLOAT_EQ(clip.Length(), 0.04f);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].name, "a");

    // Frame 1 of the recording: the pose halfway, then the rotation curve over it.
    SceneObject* ball = SceneObject::Create("ball");
    clip.SampleAnimation(*ball, clip.FrameTime() * 1);
    ExpectNear(ball->GetTransform().LocalPosition(), {1, 1});
    // The curve's key at 0.02 holds 6, which replaces the rotation the pose has just written.
    EXPECT_NEAR(ball->GetTransform().LocalRotation(), 6.0f, 1e-4f);
}

}  // namespace
