/*
 * Runs SkeletonAnimation as a component on live scene objects, from authored JSON fields to draw
 * commands. The fixture installs a loader that turns skeleton paths into fixture files, and Make
 * builds an object whose component asks for its skeleton through that loader. Tests then advance
 * time with Frames, at 1/60 s a frame, and read the current entry, the pose or the events heard.
 * The last test leaves the loader aside and reads the game's own animation folder.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/anim/anim_asset_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "tests/engine/anim/json_record_reader.h"
#include "tests/support/engine_fixture.h"

using engine::SceneObject;
using engine::SkeletonAnimation;
using engine::SkeletonData;

namespace {

class SkeletonAnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        // Skeletons by path, read from the fixture folder as the resource store would.
        engine::AnimAssetSource<SkeletonData>::SetLoader([this](const std::string& path) -> const SkeletonData* {
            // Each skeleton is read once and kept in _loaded. A std::map never moves its elements,
            // so pointers handed out earlier stay valid as more paths are added. A missing file
            // returns null and is not remembered.
            auto it = _loaded.find(path);
            if (it != _loaded.end()) return &it->second;
            std::string file = std::string(KELVANE_FIXTURES_DIR "/") + path + ".json";
            if (!std::filesystem::exists(file)) return nullptr;
            return &_loaded.emplace(path, anim_test::LoadRecordFile<SkeletonData>(file)).first->second;
        });
    }
    void TearDown() override {
        // The loader captures this fixture, so it must be taken out before the fixture goes away.
        engine::AnimAssetSource<SkeletonData>::SetLoader(nullptr);
        engine::Log::SetConsoleEnabled(true);
        EngineTest::TearDown();
    }
    /// A skeletal animation built from authored fields, as a template would be.
    SkeletonAnimation* Make(const char* fields) {
        SceneObject* o = SceneObject::Create("skeletal");
        // The object stays inactive while the component is added and its fields are read, and is
        // switched on last. The component therefore first becomes active with its path and
        // animation name already set.
        o->SetActive(false);
        auto* a = o->AddComponent<SkeletonAnimation>();
        auto json = nlohmann::json::parse(fields);
        anim_test::JsonRecordReader reader(json);
        a->Visit(reader);
        // Fields left out of the text are no error and keep the component's defaults; only values
        // of the wrong kind fail here.
        EXPECT_TRUE(reader.Errors().empty());
        o->SetActive(true);
        return a;
    }

private:
    std::map<std::string, SkeletonData> _loaded;
};

TEST_F(SkeletonAnimationTest, LoadsItsSkeletonByPathAndStartsTheAuthoredAnimation) {
    auto* a = Make(R"({"_skeletonData": "anims/hand", "_animationName": "loading_idle", "_loop": true})");
    ASSERT_TRUE(a->IsReady());
    ASSERT_TRUE(a->GetCurrent(0));
    EXPECT_EQ(a->GetCurrent(0)->AnimationName(), "loading_idle");
    EXPECT_TRUE(a->GetCurrent(0)->Loop());
    Frames(30);  // half a second: the root at the top of its bounce
    const engine::Skeleton* sk = a->GetSkeleton();
    EXPECT_NEAR(sk->Pose(sk->FindBone("root")).position.y, 1.0f, 1e-3f);
    std::vector<engine::SkeletonDrawCommand> cmds;
    a->CollectDrawCommands(cmds);
    ASSERT_EQ(cmds.size(), 2u);
    // The box sits one unit up the arm in the setup pose, and the bounce lifts the root by one
    // more: 1 + 1 = 2.
    EXPECT_NEAR(cmds[0].transform.Position().y, 2.0f, 1e-3f);
}

// The loading screen's use: a first animation played to its end, read back by duration,
// then an idle loop; the first one's end is heard exactly once.
TEST_F(SkeletonAnimationTest, PlaysAnAnimationForItsDurationThenItsIdleLoop) {
    auto* a = Make(R"({"_skeletonData": "anims/hand"})");
    auto entry = a->SetAnimation(0, "loading", false);
    ASSERT_TRUE(entry);
    const float duration = a->CurrentDuration(0);
    EXPECT_FLOAT_EQ(duration, 1.5f);
    int completes = 0, ends = 0;
    entry->OnComplete.Subscribe([&] { ++completes; });
    // Events of any name arrive here; the comparison adds 1 only for "end".
    a->State().OnEvent.Subscribe([&](const std::string& n) { ends += n == "end"; });

    // 89 frames make about 1.483 s, just short of the 1.5 s duration, so nothing may have
    // completed yet.
    Frames(89);
    EXPECT_EQ(completes, 0);
    Frames(1);  // 90 frames of 1/60 s reach 1.5 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, 1);
    // Another second on a finished, non-looping animation must not complete it again.
    Frames(60);
    EXPECT_EQ(completes, 1);
    a->SetAnimation(0, "loading_idle", true);
    // The replaced entry is still held here, so its ended state can be read after the idle loop
    // has taken the track.
    EXPECT_TRUE(entry->Ended());
    EXPECT_FLOAT_EQ(a->CurrentDuration(0), 1.0f);
}

TEST_F(SkeletonAnimationTest, TimeScaleAndUnscaledTime) {
    auto* fast = Make(R"({"_skeletonData": "anims/hand", "_animationName": "tap", "_timeScale": 2})");
    auto* menu = Make(R"({"_skeletonData": "anims/hand", "_animationName": "tap", "_unscaledTime": true})");
    // 30 frames are 0.5 s: at _timeScale 2 the first track reaches 1.0, the unscaled one 0.5.
    Frames(30);
    EXPECT_NEAR(fast->GetCurrent(0)->TrackTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(menu->GetCurrent(0)->TrackTime(), 0.5f, 1e-4f);
    // With the global scale at 0 the first track stays at 1.0, while the unscaled one gains
    // another 0.5 s and also reaches 1.0.
    engine::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(fast->GetCurrent(0)->TrackTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(menu->GetCurrent(0)->TrackTime(), 1.0f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, MissingSkeletonIsReportedAndPlaysNothing) {
    // The capture has to exist before Make, because the error is logged while the object is being
    // built and switched on.
    engine::LogCapture log;
    auto* a = Make(R"({"_skeletonData": "anims/nothing", "_animationName": "tap"})");
    EXPECT_FALSE(a->IsReady());
    // The count is exactly one although an animation name was authored too: the missing skeleton
    // is the only thing reported under this text.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "skeleton \"anims/nothing\" did not load"), 1);
    EXPECT_EQ(a->SetAnimation(0, "tap", true), nullptr);
    EXPECT_EQ(a->CurrentDuration(0), 0.0f);
    Frames(3);
    std::vector<engine::SkeletonDrawCommand> cmds;
    a->CollectDrawCommands(cmds);
    EXPECT_TRUE(cmds.empty());
}

TEST_F(SkeletonAnimationTest, ListenerDestroyingTheObjectMidUpdateIsSafe) {
    auto* a = Make(R"({"_skeletonData": "anims/hand", "_animationName": "tap"})");
    int heard = 0;
    a->State().OnEvent.Subscribe([&](const std::string&) {
        ++heard;
        // This destroys the component whose update is raising the event, so the update has to cope
        // with its owner vanishing on return. The pointer a dangles from here on and is not used
        // again.
        SceneObject::DestroyImmediate(&a->Owner());
    });
    // Two seconds of frames run on after the event; a count of one shows that the destroyed
    // component is no longer updated.
    Frames(120);
    EXPECT_EQ(heard, 1);
}

// Every skeleton the game ships loads cleanly.
TEST_F(SkeletonAnimationTest, ShippedSkeletonsLoadWithoutProblems) {
    const std::filesystem::path dir = std::filesystem::path(KELVANE_CONTENT_DIR) / "assets" / "anims";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int skeletons = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (f.path().extension() != ".json") continue;
        std::vector<std::string> errors;
        auto data = std::make_shared<SkeletonData>(anim_test::LoadRecordFile<SkeletonData>(f.path().string(), &errors));
        if (data->bones.empty()) continue;  // a clip or controller, not a skeleton
        ++skeletons;
        EXPECT_TRUE(errors.empty()) << f.path();
        engine::Skeleton sk(data);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(sk.Problems().empty()) << f.path() << ": " << sk.Problems().front();
        for (const auto& anim : data->animations) EXPECT_GT(anim.Length(), 0.0f) << anim.name;
    }
    // Keeps the test from passing without having checked a single skeleton.
    EXPECT_GT(skeletons, 0);
}

}  // namespace
