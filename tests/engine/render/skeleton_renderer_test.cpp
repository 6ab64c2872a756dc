#include "engine/render/skeleton_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;
using kelvane_test::kBlue;
using kelvane_test::kGreen;

namespace {

constexpr Color kYellow{1, 1, 0, 1};

AttachmentData Attachment(const char* name, const char* shape, Color color) {
    AttachmentData a;
    a.name = name;
    a.shape = shape;
    a.color = color;
    return a;
}

SlotData Slot(const char* name, const char* bone, AttachmentData shown,
              Color tint = Color::White()) {
    SlotData s;
    s.name = name;
    s.bone = bone;
    s.color = tint;
    s.attachment = shown.name;
    s.attachments.push_back(std::move(shown));
    return s;
}

// Two bones: "root" at the skeleton's origin and "arm" `armX` along it. The root carries a
// yellow bar 2 x 0.5 along its x axis; the arm a white ball of radius 0.5 in a green slot.
// "turn" turns the root a quarter turn in half a second; "flash" keys the ball's slot blue.
std::shared_ptr<SkeletonData> TwoBones(float armX = 2.0f) {
    auto d = std::make_shared<SkeletonData>();
    d->name = "two_bones";
    BoneData root, arm;
    root.name = "root";
    arm.name = "arm";
    arm.parent = "root";
    arm.position = {armX, 0};
    d->bones = {root, arm};

    AttachmentData bar = Attachment("bar", "box", kYellow);
    bar.size = {2.0f, 0.5f};
    AttachmentData ball = Attachment("ball", "circle", Color::White());
    ball.radius = 0.5f;
    d->slots = {Slot("body", "root", bar), Slot("hand", "arm", ball, kGreen)};

    SkeletonAnimationData turn;
    turn.name = "turn";
    BoneTimeline rootKeys;
    rootKeys.bone = "root";
    rootKeys.rotation = AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 90.0f);
    turn.bones.push_back(rootKeys);

    SkeletonAnimationData flash;
    flash.name = "flash";
    flash.duration = 1.0f;
    SlotTimeline handKeys;
    handKeys.slot = "hand";
    handKeys.color.keys.push_back({0.0f, kBlue});
    flash.slots.push_back(handKeys);

    d->animations = {turn, flash};
    return d;
}

class SkeletonRendererTest : public kelvane_test::RenderTest {
protected:
    /// A skeleton object at `pos` with its animation and renderer.
    SkeletonRenderer* MakeSkeleton(std::shared_ptr<const SkeletonData> data, Vector2 pos) {
        SceneObject* o = SceneObject::Create("skeleton");
        o->GetTransform().SetPosition(pos);
        animation = o->AddComponent<SkeletonAnimation>();
        animation->SetSkeletonData(std::move(data));
        return o->AddComponent<SkeletonRenderer>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    SkeletonAnimation* animation = nullptr;
};

// The skeleton stands at (-1, -1): the bar spans x -2..0 there, the ball sits at (1, -1).
TEST_F(SkeletonRendererTest, DrawsEachAttachmentOnItsBoneInItsColour) {
    MakeSkeleton(TwoBones(), {-1, -1});
    Frame();
    EXPECT_EQ(PixelAt({-1.8f, -1.0f}), C32(kYellow));
    EXPECT_EQ(PixelAt({-0.2f, -1.0f}), C32(kYellow));
    EXPECT_EQ(PixelAt({-1.0f, -0.6f}), C32(kBackground));  // above the bar's half height
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kGreen));        // white ball × green slot
    EXPECT_EQ(PixelAt({1.0f, -0.6f}), C32(kGreen));
    EXPECT_EQ(PixelAt({0.25f, -1.0f}), C32(kBackground));  // between bar and ball
    EXPECT_EQ(PixelAt({1.4f, -0.6f}), C32(kBackground));   // inside the ball's box, not the ball
    EXPECT_EQ(RenderSystem::LastRendererCount(), 1);
}

TEST_F(SkeletonRendererTest, TurningTheRootBoneCarriesTheArmRoundWithIt) {
    MakeSkeleton(TwoBones(), {-1, -1});
    ASSERT_TRUE(animation->SetAnimation(0, "turn", false));
    Frames(45);  // past the half second the turn takes; it holds its last pose
    // The bar now stands upright through (-1, -1) and the ball sits two above it.
    EXPECT_EQ(PixelAt({-1.0f, -0.2f}), C32(kYellow));
    EXPECT_EQ(PixelAt({-1.0f, -1.8f}), C32(kYellow));
    EXPECT_EQ(PixelAt({-1.8f, -1.0f}), C32(kBackground));
    EXPECT_EQ(PixelAt({-1.0f, 1.0f}), C32(kGreen));
    EXPECT_EQ(PixelAt({-0.6f, 1.0f}), C32(kGreen));
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kBackground));
}

TEST_F(SkeletonRendererTest, FollowsTheObjectWhenItMovesAfterTheAnimationRan) {
    MakeSkeleton(TwoBones(), {-1, -1});
    Frame();
    animation->Owner().GetTransform().SetPosition({-1, 2});
    Frame();
    EXPECT_EQ(PixelAt({1.0f, 2.0f}), C32(kGreen));
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kBackground));
}

TEST_F(SkeletonRendererTest, SlotColourKeyedByTheAnimationShowsUntilAnotherPlays) {
    MakeSkeleton(TwoBones(), {-1, -1});
    ASSERT_TRUE(animation->SetAnimation(0, "flash", true));
    Frames(2);
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kBlue));
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32(kYellow));  // an unkeyed slot keeps its tint
    // Each frame poses from the setup pose, so the authored green comes back.
    ASSERT_TRUE(animation->SetAnimation(0, "turn", false));
    Frame();
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kGreen));
    Frames(44);
    EXPECT_EQ(PixelAt({-1.0f, 1.0f}), C32(kGreen));
}

TEST_F(SkeletonRendererTest, MaterialColourAndColorOverrideTintEveryAttachment) {
    SkeletonRenderer* r = MakeSkeleton(TwoBones(), {-1, -1});
    r->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    Frame();
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32({0.5f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32({0.0f, 0.5f, 0.0f, 1.0f}));

    r->SetPropertyColor("_Color", {1.0f, 0.25f, 1.0f, 1.0f});  // wins over the base colour
    Frame();
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32({1.0f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32({0.0f, 0.25f, 0.0f, 1.0f}));

    r->SetPropertyColor("_Color", {1, 1, 1, 0});  // fully transparent: nothing drawn
    Frame();
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32(kBackground));
    EXPECT_EQ(PixelAt({1.0f, -1.0f}), C32(kBackground));

    r->ClearOverrides();
    Frame();
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32({0.5f, 0.5f, 0.0f, 1.0f}));
}

TEST_F(SkeletonRendererTest, LaterSlotsCoverEarlierOnes) {
    // The arm half a unit along: the ball lies over the bar around (-0.5, -1).
    auto overlapping = TwoBones(0.5f);
    MakeSkeleton(overlapping, {-1, -1});
    Frame();
    EXPECT_EQ(PixelAt({-0.5f, -1.0f}), C32(kGreen));
    EXPECT_EQ(PixelAt({-1.8f, -1.0f}), C32(kYellow));

    std::swap(overlapping->slots[0], overlapping->slots[1]);
    animation->SetSkeletonData(overlapping);
    Frame();
    EXPECT_EQ(PixelAt({-0.5f, -1.0f}), C32(kYellow));
    EXPECT_EQ(PixelAt({-0.5f, -0.6f}), C32(kGreen));  // the ball still shows above the bar
}

// The skeleton (its bar at (-1, -1)) and a blue box over the bar, made after it.
struct SortCase {
    int skeletonLayer, skeletonOrder, boxLayer, boxOrder;
    bool boxOnTop;
};

class SkeletonSorting : public SkeletonRendererTest,
                        public ::testing::WithParamInterface<SortCase> {};

TEST_P(SkeletonSorting, SortsAsOneRendererAmongTheOthers) {
    const SortCase& c = GetParam();
    SkeletonRenderer* skeleton = MakeSkeleton(TwoBones(), {-1, -1});
    ShapeRenderer* box = MakeShape("box", EShape::Box, {-1, -1}, kBlue);
    skeleton->SetSortingLayer(c.skeletonLayer);
    skeleton->SetSortingOrder(c.skeletonOrder);
    box->SetSortingLayer(c.boxLayer);
    box->SetSortingOrder(c.boxOrder);
    Frame();
    EXPECT_EQ(PixelAt({-1.0f, -1.0f}), C32(c.boxOnTop ? kBlue : kYellow));
    EXPECT_EQ(PixelAt({-1.8f, -1.0f}), C32(kYellow));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkeletonSorting,
                         ::testing::Values(SortCase{0, 0, 0, 0, true},  // creation order
                                           SortCase{0, 1, 0, 0, false},
                                           SortCase{0, -3, 0, -2, true},
                                           SortCase{1, -9, 0, 9, false}));  // layer first

// One attachment of each kind against a ShapeRenderer of the same shape at the same place:
// the two must cover exactly the same pixels.
struct KindCase {
    const char* name;
    const char* attachmentShape;
    EShape shape;
};

void PrintTo(const KindCase& k, std::ostream* os) {
    *os << k.name;
}

class AttachmentShapes : public SkeletonRendererTest,
                         public ::testing::WithParamInterface<KindCase> {};

TEST_P(AttachmentShapes, CoverTheSamePixelsAsTheShapeRenderer) {
    const KindCase& k = GetParam();
    const Color colour{0.9f, 0.3f, 0.6f, 1.0f};
    const std::vector<Vector2> l = {{0, 0},         {1.5f, 0},     {1.5f, 0.75f},
                                    {0.75f, 0.75f}, {0.75f, 1.5f}, {0, 1.5f}};
    const Vector2 size{1.6f, 0.7f};
    const float radius = 0.8f;

    // Bone half a unit along the root, attachment a quarter along and half up from the bone,
    // skeleton at (-0.5, -1): the attachment's origin lands on (0.25, -0.5).
    auto d = std::make_shared<SkeletonData>();
    BoneData bone;
    bone.name = "root";
    bone.position = {0.5f, 0};
    d->bones = {bone};
    AttachmentData a = Attachment("shape", k.attachmentShape, colour);
    a.position = {0.25f, 0.5f};
    a.size = size;
    a.radius = radius;
    a.points = l;
    d->slots = {Slot("slot", "root", a)};
    SkeletonRenderer* skeleton = MakeSkeleton(d, {-0.5f, -1.0f});

    ShapeRenderer* shape = MakeShape("shape", k.shape, {0.25f, -0.5f}, colour);
    shape->SetSize(size);
    shape->SetRadius(radius);
    shape->SetPoints(l);

    auto grab = [&] {
        Frame();
        std::vector<Color32> px;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) px.push_back(Target().ReadPixel(x, y));
        return px;
    };
    shape->SetEnabled(false);
    const std::vector<Color32> fromSkeleton = grab();
    shape->SetEnabled(true);
    skeleton->SetEnabled(false);
    const std::vector<Color32> fromShape = grab();

    int covered = 0, different = 0;
    for (std::size_t i = 0; i < fromShape.size(); ++i) {
        covered += fromShape[i] == C32(colour);
        different += !(fromShape[i] == fromSkeleton[i]);
    }
    EXPECT_GT(covered, 100) << k.name;  // the shape is really there
    EXPECT_EQ(different, 0) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttachmentShapes,
                         ::testing::Values(KindCase{"circle", "circle", EShape::Circle},
                                           KindCase{"box", "box", EShape::Box},
                                           KindCase{"capsule", "capsule", EShape::Capsule},
                                           KindCase{"polygon", "polygon", EShape::Polygon}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkeletonRendererTest, WithoutAnimationOrDataDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    SceneObject* alone = SceneObject::Create("alone");
    alone->AddComponent<SkeletonRenderer>();
    SceneObject* empty = SceneObject::Create("empty");
    empty->AddComponent<SkeletonAnimation>();  // no skeleton data
    empty->AddComponent<SkeletonRenderer>();
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error, "SkeletonRenderer on \"alone\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "SkeletonRenderer on \"empty\""), 0);
    EXPECT_EQ(Target().ReadPixel(kWidth / 2, kHeight / 2), C32(kBackground));

    // Data given later shows from the next frame on.
    empty->GetComponent<SkeletonAnimation>()->SetSkeletonData(TwoBones());
    Frame();
    EXPECT_EQ(PixelAt({-0.5f, 0.0f}), C32(kYellow));
}

}  // namespace
