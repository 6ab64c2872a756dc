/*
 * Checks Skeleton directly: how bones compose, what gets drawn, and how bad data is reported. Hand
 * supplies the same fixture skeleton to the first two tests, while the third builds broken data
 * from inline text. Pose edits reach the bone transforms through UpdateWorldTransform, and
 * CollectDrawCommands places the attachments under a root transform given by the caller. One test
 * also goes through the SkeletonAnimation component, to add the scene object's own transform on
 * top.
 */
#include "engine/anim/skeleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/scene_object.h"
#include "tests/engine/anim/json_record_reader.h"
#include "tests/support/engine_fixture.h"

using engine::Affine2;
using engine::EShapeKind;
using engine::SceneObject;
using engine::Skeleton;
using engine::SkeletonData;
using engine::Vector2;

namespace {

// Reads the file afresh on every call, so no two skeletons share data.
std::shared_ptr<const SkeletonData> Hand() {
    std::vector<std::string> errors;
    auto data = std::make_shared<SkeletonData>(
        anim_test::LoadRecordFile<SkeletonData>(KELVANE_FIXTURES_DIR "/anims/hand.json", &errors));
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. The message reads front() only on failure, when there is an error to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return data;
}

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

class SkeletonTest : public testing_support::EngineTest {};

TEST_F(SkeletonTest, BoneTransformsComposeParentsThenTheObject) {
    Skeleton sk(Hand());
    EXPECT_TRUE(sk.Problems().empty());
    const int finger = sk.FindBone("finger");
    ASSERT_GE(finger, 0);
    EXPECT_EQ(sk.BoneParent(finger), sk.FindBone("arm"));

    // The arm turns its x axis up, so the finger two along it sits above the arm's root.
    const Affine2& f = sk.BoneTransform(finger);
    // The arm starts at (1, 0) and is turned by 90 degrees, so two units along it lead to (1, 2).
    ExpectNear(f.Position(), {1, 2});
    EXPECT_NEAR(f.Rotation(), 90.0f, 1e-4f);
    ExpectNear(f.Apply({0.5f, 0}), {1, 2.5f});  // the finger's tip

    sk.Pose(sk.FindBone("arm")).rotation = 0.0f;
    sk.Pose(sk.FindBone("root")).scale = {2, 2};
    // Poses are local values; the bone transforms read next follow the edits only once this has
    // run.
    sk.UpdateWorldTransform();
    // The unturned arm puts the finger at (1 + 2, 0) = (3, 0), and the root's scale of 2 doubles
    // that to (6, 0).
    ExpectNear(sk.BoneTransform(finger).Position(), {6, 0});

    SceneObject* o = SceneObject::Create("hint");
    o->GetTransform().SetLocalPosition({10, 0});
    o->GetTransform().SetLocalScale({2, 2});
    auto* anim = o->AddComponent<engine::SkeletonAnimation>();
    // The component gets its data directly, so no path loader is needed. Its skeleton is separate
    // from sk and starts in the setup pose, with the finger at (1, 2).
    anim->SetSkeletonData(Hand());
    Affine2 w;
    ASSERT_TRUE(anim->BoneWorldTransform("finger", w));
    // Scale first, then position: (1, 2) doubles to (2, 4), and adding (10, 0) gives (12, 4).
    ExpectNear(w.Position(), {12, 4});
    EXPECT_NEAR(w.Scale().x, 2.0f, 1e-4f);
    o->GetTransform().SetLocalRotation(90);
    ASSERT_TRUE(anim->BoneWorldTransform("finger", w));
    // The scaled offset (2, 4) turned by 90 degrees is (-4, 2), and adding (10, 0) gives (6, 2).
    ExpectNear(w.Position(), {6, 2});
    // Compared as an angle difference, because 180 and -180 are the same direction.
    EXPECT_NEAR(engine::mathf::DeltaAngle(w.Rotation(), 180.0f), 0.0f, 1e-3f);
    EXPECT_FALSE(anim->BoneWorldTransform("thumb", w));
}

TEST_F(SkeletonTest, DrawCommandsListVisibleAttachmentsInSlotOrder) {
    Skeleton sk(Hand());
    std::vector<engine::SkeletonDrawCommand> cmds;
    // A root 10 units up shows as +10 in every position below: the box from (1, 1) to (1, 11), the
    // circle from (1, 2) to (1, 12).
    Affine2 root = Affine2::TRS({0, 10}, 0, {1, 1});
    sk.CollectDrawCommands(root, cmds);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, EShapeKind::Box);
    EXPECT_EQ(cmds[0].order, 0);
    ExpectNear(cmds[0].transform.Position(), {1, 11});  // one along the upturned arm
    ExpectNear(cmds[0].attachment->size, {2, 1});
    EXPECT_FLOAT_EQ(cmds[0].color.g, 0.8f);
    EXPECT_EQ(cmds[1].kind, EShapeKind::Circle);
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.5f);  // the slot's tint
    ExpectNear(cmds[1].transform.Position(), {1, 12});

    const int tip = sk.FindSlot("tip");
    EXPECT_TRUE(sk.SetAttachment(tip, "nail"));
    // An unknown name is refused and leaves the slot as it was, which is why the next pass still
    // draws the "nail" polygon.
    EXPECT_FALSE(sk.SetAttachment(tip, "glove"));
    // Emptied before each pass, so that the sizes checked count one pass only.
    cmds.clear();
    sk.CollectDrawCommands(root, cmds);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[1].kind, EShapeKind::Polygon);
    EXPECT_EQ(cmds[1].attachment->points.size(), 3u);

    EXPECT_TRUE(sk.SetAttachment(tip, ""));
    cmds.clear();
    sk.CollectDrawCommands(root, cmds);
    EXPECT_EQ(cmds.size(), 1u);
    // Puts the slot's authored attachment back after the changes above.
    sk.SetToSetupPose();
    EXPECT_EQ(sk.SlotAttachment(tip)->name, "open");
}

TEST_F(SkeletonTest, ReportsBrokenDataAndStillBuilds) {
    // Bones a and b are each other's parent, and the other entries name a bone, shape, attachment
    // or slot that does not exist. The text itself is valid JSON with the right kinds of values,
    // so the faults are left for Skeleton to find.
    auto data = std::make_shared<SkeletonData>(anim_test::LoadRecordText<SkeletonData>(R"({
        "name": "broken",
        "bones": [
            {"name": "a", "parent": "b", "position": {"x": 1, "y": 0}},
            {"name": "b", "parent": "a", "position": {"x": 1, "y": 0}},
            {"name": "c", "parent": "a", "position": {"x": 1, "y": 0}},
            {"name": "d", "parent": "nobody"}
        ],
        "slots": [
            {"name": "s", "bone": "ghost", "attachment": "x",
             "attachments": [{"name": "x", "shape": "star"}]},
            {"name": "t", "bone": "c", "attachment": "missing"}
        ],
        "animations": [{"name": "wave", "bones": [{"bone": "ghost"}], "slots": [{"slot": "u"}]}]
    })"));
    Skeleton sk(data);
    const auto& p = sk.Problems();
    // Counts the problem lines containing the text, so the checks also catch a problem reported
    // twice.
    auto mentions = [&](const std::string& text) {
        return std::count_if(p.begin(), p.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("is its own ancestor"), 1);
    EXPECT_EQ(mentions("unknown parent \"nobody\""), 1);
    // Once for slot s and once for the bone track of "wave".
    EXPECT_EQ(mentions("unknown bone \"ghost\""), 2);
    EXPECT_EQ(mentions("unknown shape \"star\""), 1);
    EXPECT_EQ(mentions("no attachment \"missing\""), 1);
    EXPECT_EQ(mentions("unknown slot \"u\""), 1);
    // The cycle is cut at one bone, so every chain ends and c still follows its parent.
    const int c = sk.FindBone("c");
    EXPECT_GE(sk.BoneParent(c), 0);
    EXPECT_TRUE(sk.BoneParent(sk.FindBone("a")) < 0 || sk.BoneParent(sk.FindBone("b")) < 0);
    std::vector<engine::SkeletonDrawCommand> cmds;
    sk.CollectDrawCommands({}, cmds);
    // Neither slot can draw: s has no valid bone or shape, and t names an attachment it does not
    // have.
    EXPECT_TRUE(cmds.empty());
}

}  // namespace
