// Animator clips driving renderers through their animated properties, read back as pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/anim/animated_property.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/render/skeleton_renderer.h"
#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;
using kelvane_test::kBlue;
using kelvane_test::kGreen;
using kelvane_test::kRed;

namespace {

// Within a few steps per channel: the software blender rounds its own way.
::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 3) {
    // Takes ints so that the difference keeps its sign: 2 against 5 gives -3, which abs turns into
    // 3, still within a tolerance of 3.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
               << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
               << int(want.b) << ", " << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

/// Plays the clip on the object's animator from its start.
Animator* PlayClip(SceneObject& o, AnimationClip clip) {
    // Wraps the clip in a controller with a single state that carries it inline, so there are no
    // transitions to set up. The clip advances only as the caller runs frames.
    AnimatorController c;
    AnimatorState s;
    s.name = "clip";
    s.inlineClip = std::move(clip);
    c.states.push_back(std::move(s));
    auto* a = o.AddComponent<Animator>();
    a->SetController(std::move(c));
    return a;
}

class RendererAnimatedProperty : public kelvane_test::RenderTest {
protected:
    // Each frame is 1/60 of a second, so 30 of them make half a second of clip time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    /// A red 2 x 2 box at the origin drawn by a skeleton of one bone.
    SceneObject* MakeSkeletonBox() {
        auto d = std::make_shared<SkeletonData>();
        BoneData bone;
        bone.name = "root";
        d->bones = {bone};
        AttachmentData box;
        box.name = "box";
        box.shape = "box";
        box.size = {2, 2};
        box.color = kRed;
        SlotData slot;
        slot.name = "slot";
        // The parts are tied together by name: the slot hangs on the bone \"root\" and shows the
        // one of its attachments called \"box\". A name changed in one place only would break the
        // link.
        slot.bone = "root";
        slot.attachment = "box";
        slot.attachments = {box};
        d->slots = {slot};
        SceneObject* o = SceneObject::Create("skeleton");
        // One component holds the skeleton's data and the other draws it, so both have to be on
        // the same object.
        o->AddComponent<SkeletonAnimation>()->SetSkeletonData(d);
        o->AddComponent<SkeletonRenderer>();
        return o;
    }
};

// Runs the same fade on two kinds of renderer, to show that the property belongs to renderers in
// general and not to shapes alone.
class AlphaFade : public RendererAnimatedProperty,
                  public ::testing::WithParamInterface<const char*> {};

TEST_P(AlphaFade, AnAnimatorClipOnColorAlphaFadesTheDrawnPixel) {
    SceneObject* o = nullptr;
    if (std::string(GetParam()) == "skeleton") {
        o = MakeSkeletonBox();
    } else {
        ShapeRenderer* s = MakeShape("shape", EShape::Box, {0, 0}, kRed);
        s->SetSize({2, 2});
        o = &s->Owner();
    }
    AnimationClip fade;
    // Alpha falls evenly from 1 to 0 over one second.
    fade.curves.push_back({"", "Renderer.color.a", AnimationCurve::Linear(0, 1, 1, 0)});
    PlayClip(*o, fade);

    Frame();
    // The wider tolerance of 6 leaves room for one step of the fade: at alpha 59/60 red has
    // already lost about 3.4 towards the background's 51.
    EXPECT_TRUE(Near(PixelAt({0, 0}), C32(kRed), 6));
    Frames(29);  // half a second: half red over the background
    // After 30 frames alpha is one half, which gives about (153, 51, 77) from red and the
    // background.
    EXPECT_TRUE(Near(PixelAt({0, 0}), C32(Color::Lerp(kBackground, kRed, 0.5f))));
    EXPECT_EQ(PixelAt({1.5f, 0}), C32(kBackground));  // outside the box
    // Makes 61 frames in all, one more than the clip's second, so that rounding in the summed time
    // cannot leave a trace of red. That is why the next check can be exact.
    Frames(31);
    EXPECT_EQ(PixelAt({0, 0}), C32(kBackground));
}

INSTANTIATE_TEST_SUITE_P(Renderers, AlphaFade, ::testing::Values("shape", "skeleton"),
                         [](const auto& info) { return std::string(info.param); });

// A clip on a red ShapeRenderer at the origin, and a pixel seen after its first frame and
// after it has ended.
struct PropertyCase {
    // Also becomes part of the test's name, which allows letters, digits and underscores only and
    // must be unique; hence size_x and not size.x.
    const char* name;
    EShape shape;
    // A function and not a finished clip, so the clip is built when the test runs and not while
    // the cases are being registered.
    std::function<AnimationClip()> clip;
    Vector2 probe;
    Color atStart, atEnd;
};

// GoogleTest finds this by its name and argument type when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipProperty : public RendererAnimatedProperty,
                     public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(ClipProperty, ShowsOnTheDrawnShape) {
    const PropertyCase& c = GetParam();
    ShapeRenderer* s = MakeShape("shape", c.shape, {0, 0}, kRed);
    PlayClip(s->Owner(), c.clip());
    Frame();
    EXPECT_EQ(PixelAt(c.probe), C32(c.atStart));
    // Brings the total to 41 frames, about 0.68 seconds. The clips below make their last change at
    // 0.5, so a case with a later key would need more frames here.
    Frames(40);
    EXPECT_EQ(PixelAt(c.probe), C32(c.atEnd));
}

AnimationClip Curve(const char* property, AnimationCurve curve) {
    AnimationClip clip;
    clip.curves.push_back({"", property, std::move(curve)});
    return clip;
}

// In each case the probe changes colour between start and end. The size cases grow a side from 1
// to 3, so its half grows from 0.5 to 1.5 and passes the probe at 1.2. The radius case shrinks the
// circle to nothing, which uncovers the background even at its centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipProperty,
    ::testing::Values(
        PropertyCase{"enabled",
                     EShape::Box,
                     [] {
                         AnimationCurve off;
                         // The constant key holds 0 until the next key at 0.5, so the renderer is
                         // off and then on, with no values between.
                         off.AddKey({0.0f, 0.0f, 0, 0, EInterpolation::Constant});
                         off.AddKey(0.5f, 1.0f);
                         return Curve("Renderer.enabled", off);
                     },
                     {0, 0},
                     kBackground,
                     kRed},
        PropertyCase{"color",
                     EShape::Box,
                     [] {
                         ColorBinding b{"", "Renderer.color", {}};
                         // Stepped keys hold green until 0.5 and then switch to blue. Blending
                         // could shift the first frame away from pure green, and the check there
                         // is exact.
                         b.track.stepped = true;
                         b.track.keys = {{0.0f, kGreen}, {0.5f, kBlue}};
                         AnimationClip clip;
                         clip.colors.push_back(b);
                         return clip;
                     },
                     {0, 0},
                     kGreen,
                     kBlue},
        PropertyCase{
            "size_x",
            EShape::Box,
            [] { return Curve("ShapeRenderer.size.x", AnimationCurve::Linear(0, 1, 0.5f, 3)); },
            {1.2f, 0},
            kBackground,
            kRed},
        PropertyCase{
            "size_y",
            EShape::Box,
            [] { return Curve("ShapeRenderer.size.y", AnimationCurve::Linear(0, 1, 0.5f, 3)); },
            {0, -1.2f},
            kBackground,
            kRed},
        PropertyCase{
            "radius",
            EShape::Circle,
            [] { return Curve("ShapeRenderer.radius", AnimationCurve::Linear(0, 0.5f, 0.5f, 0)); },
            {0, 0},
            kRed,
            kBackground}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererAnimatedProperty, AColorOverrideStillCoversTheAnimatedBaseColour) {
    ShapeRenderer* s = MakeShape("shape", EShape::Box, {0, 0}, kRed);
    s->SetPropertyColor("_Color", kGreen);
    AnimationClip clip;
    // A single key, so the colour is blue at whatever time the clip has reached.
    clip.colors.push_back({"", "Renderer.color", {{{0.0f, kBlue}}, false}});
    PlayClip(s->Owner(), clip);
    Frame();
    // The clip writes the base colour, which GetColor returns, while the pixel still shows the
    // override. Both are checked, as the pixel alone would not tell whether the clip had run.
    EXPECT_EQ(s->GetColor(), kBlue);
    EXPECT_EQ(PixelAt({0, 0}), C32(kGreen));
    s->ClearOverrides();
    Frame();
    EXPECT_EQ(PixelAt({0, 0}), C32(kBlue));
}

TEST_F(RendererAnimatedProperty, ObjectsWithoutARendererRefuseTheProperties) {
    SceneObject* bare = SceneObject::Create("bare");
    // SetFloat and SetColor report through their result whether the object has a component that
    // takes the property, so a refusal is a plain false.
    EXPECT_FALSE(AnimatedProperty::SetFloat(*bare, "Renderer.color.a", 0.5f));
    EXPECT_FALSE(AnimatedProperty::SetFloat(*bare, "Renderer.enabled", 1.0f));
    EXPECT_FALSE(AnimatedProperty::SetColor(*bare, "Renderer.color", kRed));
    // A skeleton is a renderer too, but it has no shape size.
    SceneObject* skeleton = MakeSkeletonBox();
    // The two prefixes differ in reach: \"Renderer.\" is accepted by a skeleton as well,
    // \"ShapeRenderer.\" needs a shape.
    EXPECT_TRUE(AnimatedProperty::SetFloat(*skeleton, "Renderer.color.a", 0.5f));
    EXPECT_FALSE(AnimatedProperty::SetFloat(*skeleton, "ShapeRenderer.size.x", 2.0f));
}

}  // namespace
