/*
 * Drives Input with scripted and raw SDL events and checks the touches and the single pointer that
 * come out of them. Events are only queued when sent; World::Frame applies them, so each test
 * sends, runs a frame and then reads the state. The pointer's down and up edges and the Began,
 * Ended and Canceled phases are expected to last one frame. World, Statics and Time hold global
 * state, so it is wiped before and after each test.
 */
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Time is reset too because scheduled events name absolute frame numbers: after this, the
    // first Frame() is frame 1.
    static void Clean() {
        World::Reset();
        Statics::ResetAll();
        Time::Reset();
    }
    static void Frame() { World::Frame(1.0f / 60.0f); }
    // The phases keep the order of the touch list, so comparing the result checks the number of
    // touches and their order as well.
    static std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (const Touch& t : Input::Touches()) out.push_back(t.phase);
        return out;
    }
    // Built with the fixture, before SetUp resets everything, and destroyed after TearDown, so it
    // has to keep working across both resets.
    ScriptedInput script;
};

TEST_F(InputTest, FingerGoesThroughItsPhasesFrameByFrame) {
    script.Down(11, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "events are applied at the next frame";
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_NEAR(t.position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(t.position.y, 200.0f, 1e-3f);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());

    // Nothing is sent before this frame, so Began has to give way to Stationary by itself.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());

    // Two moves in one frame add up to a single delta measured from the last frame: (130, 170)
    // minus (100, 200) is (30, -30), not the (20, -10) of the last move alone.
    script.Move(11, {110, 180});
    script.Move(11, {130, 170});
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_NEAR(t.deltaPosition.x, 30.0f, 1e-3f);
    EXPECT_NEAR(t.deltaPosition.y, -30.0f, 1e-3f);
    EXPECT_NEAR(Input::PointerPosition().x, 130.0f, 1e-3f);

    // The finger stays in the list for the frame of its release, as Ended, and is gone one frame
    // later.
    script.Up(11, {130, 170});
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerUp());

    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_NEAR(Input::PointerPosition().x, 130.0f, 1e-3f) << "stays where the finger left";
}

// The touch listener hears every frame's touches, the quiet ones included (nothing queued,
// every finger resting), and nothing once it is removed.
TEST_F(InputTest, TouchListenerHearsEveryFrameQuietOnesIncluded) {
    std::vector<std::vector<TouchPhase>> heard;
    // Adds one entry per call, even for an empty list, so the size of heard counts the calls and
    // not just the touches.
    Input::SetTouchListener([&heard](const std::vector<Touch>& touches) {
        std::vector<TouchPhase> phases;
        for (const Touch& t : touches) phases.push_back(t.phase);
        heard.push_back(phases);
    });
    script.Down(3, {10, 10});
    Frame();
    Frame();
    Frame();
    script.Up(3, {10, 10});
    Frame();
    Frame();
    using P = TouchPhase;
    // Five frames give five entries. The last one is empty: the listener is called even after the
    // finger has left the list.
    EXPECT_EQ(heard, (std::vector<std::vector<TouchPhase>>{
                         {P::Began}, {P::Stationary}, {P::Stationary}, {P::Ended}, {}}));
    Input::SetTouchListener(nullptr);
    Frame();
    EXPECT_EQ(heard.size(), 5u);
}

// Frames with nothing queued while fingers rest keep them Stationary with no delta and no
// edges; the first frame after a move shows the move, the next one rests again.
TEST_F(InputTest, RestingFingersStayStationaryUntilTheyMoveAndRestAgain) {
    script.Down(5, {40, 60});
    script.Down(6, {80, 90});
    Frame();
    // The pointer follows the first finger, so firstX is both that finger's x and the pointer's
    // expected x.
    auto expectResting = [](float firstX) {
        EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary,
                                                     TouchPhase::Stationary}));
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
        EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 0));
        EXPECT_TRUE(Input::PointerHeld());
        EXPECT_FALSE(Input::PointerDown());
        EXPECT_FALSE(Input::PointerUp());
        EXPECT_NEAR(Input::PointerPosition().x, firstX, 1e-3f);
    };
    for (int i = 0; i < 3; ++i) {
        Frame();
        expectResting(40.0f);
    }
    // Only finger 5 moves, from x 40 to 45, so its delta is 5 while finger 6 has to stay
    // Stationary in the same frame.
    script.Move(5, {45, 60});
    Frame();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Stationary}));
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 5.0f, 1e-3f);
    EXPECT_NEAR(Input::PointerPosition().x, 45.0f, 1e-3f);
    for (int i = 0; i < 2; ++i) {
        Frame();
        expectResting(45.0f);
    }
    // The newer finger leaves first; finger 5 keeps its place at the front and goes on resting.
    script.Up(6, {80, 90});
    Frame();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Ended}));
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Stationary});
    script.Up(5, {45, 60});
    Frame();
    EXPECT_TRUE(Input::PointerUp());
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerUp());
}

// A press and its release that arrive together are spread over two frames: Began in the first and
// Ended in the second. Code that polls once a frame would otherwise miss the tap.
TEST_F(InputTest, TapWithinOneFrameIsNotLost) {
    script.Down(3, {50, 50});
    script.Up(3, {50, 50});
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    Frame();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(Input::PointerUp());
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The ids sent by the script are arbitrary; Input gives out its own small numbers, and the list is
// ordered by arrival rather than by number.
TEST_F(InputTest, FingersAreNumberedFromZeroAndThePointerFollowsTheOldest) {
    script.Down(900, {10, 10});
    Frame();
    script.Down(901, {20, 20});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_FALSE(Input::PointerDown()) << "already held by the first finger";
    EXPECT_NEAR(Input::PointerPosition().x, 10.0f, 1e-3f);

    // When the oldest finger leaves, the pointer passes to the next one at once. It counts as held
    // throughout, so there is no up edge, and its x jumps from 10 to 20.
    script.Up(900, {10, 10});
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_NEAR(Input::PointerPosition().x, 20.0f, 1e-3f);
    // Number 0 came free with finger 900. The new finger takes it but stands second in the list,
    // behind the older finger 1.
    script.Down(902, {30, 30});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the lowest free number is reused";
}

TEST_F(InputTest, MouseArrivesAsAFinger) {
    // Without a button held the mouse moves the pointer but makes no touch.
    script.MouseMove({5, 5});  // hovering only
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_NEAR(Input::PointerPosition().x, 5.0f, 1e-3f);
    script.MouseDown({40, 60});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 60.0f, 1e-3f);
    script.MouseMove({45, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    script.MouseUp({45, 60});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::PointerUp());
}

// SDL can send a mouse event for a touch and a touch event for the mouse, each marked with a
// special id. If Input took them too, one press would count as two fingers.
TEST_F(InputTest, EventsSdlMakesUpFromTheOtherDeviceAreIgnored) {
    SDL_Event fromTouch{};
    fromTouch.type = SDL_MOUSEBUTTONDOWN;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    fromTouch.button.button = SDL_BUTTON_LEFT;
    Input::ProcessEvent(fromTouch);
    SDL_Event fromMouse{};
    fromMouse.type = SDL_FINGERDOWN;
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    Input::ProcessEvent(fromMouse);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// SDL gives finger positions as fractions of the window with y running down. On 800 x 600, x is
// 0.25 * 800 = 200 and y is (1 - 0.25) * 600 = 450.
TEST_F(InputTest, TouchCoordinatesBecomeScreenPixelsFromTheBottomLeft) {
    Input::SetScreenSize(800, 600);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;  // a quarter down from the top
    Input::ProcessEvent(e);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 450.0f, 1e-3f);
}

TEST_F(InputTest, LosingFocusCancelsEveryFinger) {
    script.Down(1, {10, 10});
    script.Down(2, {20, 20});
    // The pressed mouse counts as a third finger and has to be cancelled along with the two
    // touches.
    script.MouseDown({30, 30});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 3);
    // Cancelling ends the hold just as a release does: the pointer reports its up edge in this
    // frame, and the frame after has neither touches nor edges.
    script.FocusLost();
    Frame();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Canceled,
                                                 TouchPhase::Canceled}));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerUp());
    script.Up(1, {10, 10});  // the late release of a cancelled finger changes nothing
    script.FocusGained();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerUp());
}

TEST_F(InputTest, PointerOverInterfaceAsksTheProvider) {
    // With no provider set the answer is false for any finger.
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    std::vector<int> asked;
    Input::SetPointerOverUIProvider([&](int finger) {
        asked.push_back(finger);
        return finger == 1;
    });
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    EXPECT_TRUE(Input::IsPointerOverUI(1));
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    // A statics reset drops the provider, so the next question is answered false without reaching
    // the lambda.
    Statics::ResetAll();
    EXPECT_FALSE(Input::IsPointerOverUI(1));
    // Registered again after the reset, then removed with an empty function.
    Input::SetPointerOverUIProvider([&](int finger) {
        asked.push_back(finger);
        return true;
    });
    EXPECT_TRUE(Input::IsPointerOverUI(2));
    Input::SetPointerOverUIProvider(nullptr);
    EXPECT_FALSE(Input::IsPointerOverUI(3));
    // Lists just the questions a live provider was asked: 1 appears once although it was asked
    // again after the reset, and 3 is absent because the provider had been removed.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
}

TEST_F(InputTest, ScheduledTouchesAreSeenInTheirFrame) {
    script.DownAt(3, 1, {10, 10});
    script.UpAt(5, 1, {10, 10});
    // Marks a frame without touches; GetTouch(0) is read only when there is at least one.
    constexpr int kNone = -1;
    std::vector<int> seen;  // the phase of the first touch in frames 1 to 6
    for (int i = 0; i < 6; ++i) {
        Frame();
        seen.push_back(Input::TouchCount() ? static_cast<int>(Input::GetTouch(0).phase) : kNone);
    }
    EXPECT_EQ(seen, (std::vector<int>{kNone, kNone, static_cast<int>(TouchPhase::Began),
                                      static_cast<int>(TouchPhase::Stationary),
                                      static_cast<int>(TouchPhase::Ended), kNone}));
    // Both events have gone out, so nothing is left in the schedule.
    EXPECT_EQ(script.Pending(), 0);
}

TEST_F(InputTest, WorldResetForgetsTheFingers) {
    script.Down(1, {10, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    script.Down(2, {20, 20});  // queued, then dropped with the reset
    World::Reset();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::PointerHeld());
    // A frame has to run here, since queued events show up only then: if the reset had kept finger
    // 2's press, it would appear now.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}


// Scheduled events go out in their frame whatever order they were scheduled in; dropping
// one finger's events leaves the others due, and an event scheduled for a past frame goes
// out at the next one. The pointer's edges last one frame each.
TEST_F(InputTest, ScheduledTouchesKeepTheirFramesThroughClearsAndLateScheduling) {
    script.DownAt(6, 2, {20, 20});
    script.DownAt(2, 1, {10, 10});
    script.UpAt(8, 2, {20, 20});
    script.ClearSchedule(1);  // finger 1 never touches
    struct Seen {
        int touches;
        bool down, held, up;
        // Lets whole vectors of Seen be compared, so a wrong edge in any frame fails the test.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 10; ++i) {
        // Nine frames have run at this point, so the event due in frame 3 can go out in frame 10
        // at the earliest.
        if (Time::FrameCount() == 9) script.DownAt(3, 3, {30, 30});  // overdue: next frame
        Frame();
        seen.push_back({Input::TouchCount(), Input::PointerDown(), Input::PointerHeld(),
                        Input::PointerUp()});
    }
    const Seen none{0, false, false, false};
    EXPECT_EQ(seen, (std::vector<Seen>{none, none, none, none, none,
                                       {1, true, true, false},    // frame 6: finger 2 down
                                       {1, false, true, false},   // held
                                       {1, false, false, true},   // frame 8: up
                                       none,                      // gone, no edge left
                                       {1, true, true, false}}));  // frame 10: the late one
    EXPECT_EQ(script.Pending(), 0);
}

// Two sources: one schedules a frame earlier than the other's after frames have run, then
// goes away; each one's events still go out in their frames.
TEST_F(InputTest, EachSourceSendsInItsFrameWhateverTheOtherHasDue) {
    script.DownAt(8, 1, {10, 10});
    std::vector<int> counts;
    auto other = std::make_unique<ScriptedInput>();
    for (int i = 0; i < 10; ++i) {
        // Scheduled after frame 1 and due in frame 3, ahead of the first source's event in frame
        // 8, which was scheduled earlier.
        if (Time::FrameCount() == 1) {
            other->DownAt(3, 2, {20, 20});
            other->UpAt(5, 2, {20, 20});
        }
        // Its last event went out in frame 5, so the source goes away with nothing left to send.
        // The first source's event must still arrive three frames later.
        if (Time::FrameCount() == 5) other.reset();
        Frame();
        counts.push_back(Input::TouchCount());
    }
    // Finger 2 counts in frames 3 to 5, its Ended frame included; finger 1 counts from frame 8 on
    // and is never released.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(script.Pending(), 0);
}

}  // namespace
