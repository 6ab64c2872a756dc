/*
 * Plays animations of a fixture skeleton and checks the time, events, completions and poses that
 * result. SetAnimation replaces the current entry of a track and AddAnimation queues one behind
 * it; Update then moves time, raises events and switches entries, and Apply writes the pose into a
 * separate Skeleton. Listeners sit both on the state, through a small counter, and on single
 * entries, so the tests can tell who hears what and in which order. The expected numbers depend on
 * the key times and values in the fixture.
 */
#include "engine/anim/animation_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "tests/engine/anim/json_record_reader.h"

using engine::AnimationState;
using engine::Skeleton;
using engine::SkeletonData;
using engine::TrackEntry;

namespace {

std::shared_ptr<const SkeletonData> Hand() {
    // Read afresh on each call, so a test whose state and skeleton should share data calls it once
    // and passes the same pointer to both.
    return std::make_shared<SkeletonData>(
        anim_test::LoadRecordFile<SkeletonData>(KELVANE_FIXTURES_DIR "/anims/hand.json"));
}

/// Counts what a state raises.
struct Counts {
    std::vector<std::string> events;
    int completes = 0;
    // The listeners keep a pointer to this object, so it must neither move nor go away while the
    // state is still being updated.
    void Watch(AnimationState& s) {
        s.OnEvent.Subscribe([this](const std::string& n) { events.push_back(n); });
        s.OnComplete.Subscribe([this](TrackEntry&) { ++completes; });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

class AnimationStateTest : public ::testing::Test {
protected:
    // The console switch is global, so TearDown turns it back on for the tests that follow.
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

struct StepCase {
    float step;  // seconds per update
    int updates;
};

class LoopedEvents : public ::testing::TestWithParam<StepCase> {};

// "tap" loops over one second with its event at 0.5 s: whatever the step, the event fires
// once for every half second passed and the loop completes once for every second reached.
TEST_P(LoopedEvents, FireOncePerCycleWhateverTheStep) {
    const StepCase& c = GetParam();
    AnimationState state(Hand());
    Counts counts;
    counts.Watch(state);
    auto entry = state.SetAnimation(0, "tap", true);
    int entryEvents = 0, entryCompletes = 0;
    entry->OnEvent.Subscribe([&](const std::string&) { ++entryEvents; });
    entry->OnComplete.Subscribe([&] { ++entryCompletes; });
    double total = 0.0;
    for (int i = 0; i < c.updates; ++i) {
        state.Update(c.step);
        total += static_cast<double>(c.step);
    }
    // Events fall at 0.5, 1.5, 2.5 and so on, and one exactly at the reached time waits for the
    // next update: five steps of 0.5 reach 2.5 and give two events.
    int expectedEvents = 0;
    while (expectedEvents + 0.5 < total - 1e-6) ++expectedEvents;
    // A cycle, unlike an event, counts as soon as its end is reached, so a total of 3.0 gives
    // three. The small margin absorbs rounding in the summed steps.
    const int expectedCycles = static_cast<int>(std::floor(total + 1e-6));
    EXPECT_EQ(counts.Count("tap"), expectedEvents);
    EXPECT_EQ(entryEvents, expectedEvents);
    EXPECT_EQ(counts.completes, expectedCycles);
    EXPECT_EQ(entryCompletes, expectedCycles);
    EXPECT_NEAR(entry->TrackTime(), total, 1e-4);
}

// The step of 2.5 crosses several cycles in one update and must still raise each event and
// completion: two updates reach 5.0 and give five of both. The zero step must raise nothing.
INSTANTIATE_TEST_SUITE_P(Steps, LoopedEvents,
                         ::testing::Values(StepCase{1.0f / 60.0f, 192}, StepCase{0.1f, 32},
                                           StepCase{0.3f, 10}, StepCase{0.5f, 5},
                                           StepCase{0.5f, 6}, StepCase{1.0f, 3},
                                           StepCase{2.5f, 2}, StepCase{0.0f, 10}));

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    auto data = Hand();
    AnimationState state(data);
    Skeleton sk(data);
    Counts counts;
    counts.Watch(state);
    auto entry = state.SetAnimation(0, "loading", false);
    int completes = 0;
    entry->OnComplete.Subscribe([&] { ++completes; });
    // Five seconds in all, well past the 1.5 of the animation; the entry's animation time then
    // stays at 1.5.
    for (int i = 0; i < 300; ++i) state.Update(1.0f / 60.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(counts.completes, 1);
    EXPECT_TRUE(entry->IsComplete());
    // The events at the very start and the very end fire once each.
    EXPECT_EQ(counts.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.5f);
    // Update moves time and raises events; the skeleton changes only when Apply writes the pose.
    state.Apply(sk);
    EXPECT_NEAR(sk.Pose(sk.FindBone("arm")).scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(sk.SlotColor(sk.FindSlot("palm")).a, 1.0f, 1e-5f);
}

TEST_F(AnimationStateTest, DurationOfTheCurrentAnimationIsReadBack) {
    AnimationState state(Hand());
    EXPECT_EQ(state.CurrentDuration(0), 0.0f);
    auto loading = state.SetAnimation(0, "loading", false);
    ASSERT_TRUE(loading);
    EXPECT_FLOAT_EQ(loading->Duration(), 1.5f);  // from its last key and event
    EXPECT_FLOAT_EQ(state.CurrentDuration(0), 1.5f);
    state.SetAnimation(0, "loading_idle", true);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->Duration(), 1.0f);  // as authored
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "loading_idle");
    EXPECT_TRUE(loading->Ended());
    EXPECT_EQ(state.GetCurrent(3), nullptr);
}

TEST_F(AnimationStateTest, QueuedEntryTakesOverAtTheEndWithTheTimeLeft) {
    auto data = Hand();
    AnimationState state(data);
    auto first = state.SetAnimation(0, "loading", false);
    auto idle = state.AddAnimation(0, "loading_idle", true);
    int ends = 0, starts = 0;
    first->OnEnd.Subscribe([&] { ++ends; });
    idle->OnStart.Subscribe([&] { ++starts; });
    state.Update(1.0f);
    EXPECT_EQ(state.GetCurrent(0), first);
    // The total of 1.75 overshoots the end at 1.5 by 0.25, which the queued entry receives as its
    // own time.
    state.Update(0.75f);
    EXPECT_EQ(state.GetCurrent(0), idle);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(idle->TrackTime(), 0.25f, 1e-5f);
    Skeleton sk(data);
    state.Apply(sk);
    EXPECT_NEAR(sk.Pose(sk.FindBone("root")).position.y, 0.5f, 1e-5f);

    // Queued behind a loop, an entry waits for the cycle in progress to end, plus its delay.
    auto tap = state.AddAnimation(0, "tap", false, 0.25f);
    state.Update(0.5f);  // idle at 0.75
    EXPECT_EQ(state.GetCurrent(0), idle);
    state.Update(0.5f);  // idle at 1.25: its cycle ended at 1.0, plus 0.25
    EXPECT_EQ(state.GetCurrent(0), tap);
    EXPECT_NEAR(tap->TrackTime(), 0.0f, 1e-5f);
}

TEST_F(AnimationStateTest, EntryAddedToAnEmptyTrackWaitsForItsDelay) {
    AnimationState state(Hand());
    auto tap = state.AddAnimation(1, "tap", true, 0.5f);
    state.Update(0.25f);
    EXPECT_FALSE(tap->Started());
    state.Update(0.5f);
    EXPECT_TRUE(tap->Started());
    EXPECT_NEAR(tap->TrackTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationStateTest, TimeScalesOfStateAndEntryMultiply) {
    AnimationState state(Hand());
    auto e = state.SetAnimation(0, "tap", true);
    state.SetTimeScale(2.0f);
    e->SetTimeScale(0.25f);
    // The entry moves by 1.0 × 2.0 × 0.25 = 0.5.
    state.Update(1.0f);
    EXPECT_NEAR(e->TrackTime(), 0.5f, 1e-5f);
    state.SetTimeScale(-1.0f);  // never backwards
    state.Update(1.0f);
    EXPECT_NEAR(e->TrackTime(), 0.5f, 1e-5f);
}

TEST_F(AnimationStateTest, ListenerReplacingTheTrackStopsTheOldEntryThere) {
    // Copied because Hand() returns const data and the events are replaced here. The first
    // animation in the fixture has to be the one played below as "tap".
    auto data = std::make_shared<SkeletonData>(*Hand());
    data->animations[0].events = {{0.25f, "first"}, {0.5f, "tap"}, {0.75f, "never"}};
    AnimationState state(data);
    Counts counts;
    counts.Watch(state);
    auto tap = state.SetAnimation(0, "tap", false);
    std::shared_ptr<TrackEntry> replacement;
    // The entry's own listener runs before the state's, so replacing the track here ends the entry
    // before the state passes on "first".
    tap->OnEvent.Subscribe([&](const std::string& n) {
        if (n == "first") replacement = state.SetAnimation(0, "loading", false);
    });
    state.Update(1.0f);
    // The state's own listeners never hear the replaced entry's event, nor any later one.
    EXPECT_TRUE(counts.events.empty());
    EXPECT_EQ(state.GetCurrent(0), replacement);
    EXPECT_TRUE(tap->Ended());
    EXPECT_FALSE(tap->IsComplete());
    // The replacement raised nothing during the update that created it; its event at time 0 comes
    // with this one.
    state.Update(0.1f);
    EXPECT_EQ(counts.events, (std::vector<std::string>{"start"}));
}

TEST_F(AnimationStateTest, UnknownAnimationOrTrackChangesNothing) {
    engine::LogCapture log;
    AnimationState state(Hand());
    auto tap = state.SetAnimation(0, "tap", true);
    EXPECT_EQ(state.SetAnimation(0, "wave", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "wave", true), nullptr);
    EXPECT_EQ(state.SetAnimation(-1, "tap", true), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1.
    EXPECT_EQ(state.SetAnimation(AnimationState::kMaxTracks, "tap", true), nullptr);
    EXPECT_EQ(state.GetCurrent(0), tap);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no animation \"wave\" in skeleton \"hand\""), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "track"), 2);
}

TEST_F(AnimationStateTest, TimelinesPoseBonesFromTheSetupPoseAndSwitchAttachments) {
    auto data = Hand();
    AnimationState state(data);
    Skeleton sk(data);
    state.SetAnimation(0, "tap", true);
    const int finger = sk.FindBone("finger"), tip = sk.FindSlot("tip");
    auto pose = [&] {
        // The reset comes first so that whatever the timelines leave unkeyed at this time falls
        // back to the setup pose instead of keeping an earlier value. World transforms come last,
        // as they are derived from the finished local pose.
        sk.SetToSetupPose();
        state.Apply(sk);
        sk.UpdateWorldTransform();
    };
    state.Update(0.25f);
    pose();
    EXPECT_NEAR(sk.Pose(finger).rotation, -15.0f, 1e-4f);
    EXPECT_EQ(sk.SlotAttachment(tip)->name, "open");  // before the first key: the setup one
    state.Update(0.3f);
    pose();
    EXPECT_EQ(sk.SlotAttachment(tip)->name, "pressed");
    // World rotation: the finger's own -27 on top of the 90 degrees it inherits.
    EXPECT_NEAR(sk.BoneTransform(finger).Rotation(), 90.0f - 27.0f, 1e-3f);
    state.Update(0.25f);
    pose();
    EXPECT_EQ(sk.SlotAttachment(tip)->name, "open");
    // A second track keys the root on top of the first.
    state.SetAnimation(1, "loading_idle", true);
    state.Update(0.25f);
    pose();
    EXPECT_NEAR(sk.Pose(sk.FindBone("root")).position.y, 0.5f, 1e-4f);
    // Track 0 has reached 1.05 and looped to 0.05, so the finger is at -3, while track 1 stands at
    // 0.25 and leaves the finger alone.
    EXPECT_NEAR(sk.Pose(finger).rotation, -3.0f, 1e-3f);
}

}  // namespace
