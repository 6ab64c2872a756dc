#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/persistent_event.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_test_fixture.h"

using namespace engine;
using P = EPointerPhase;

namespace {

// Screen centre of the 1080 x 1920 reference screen (scale 1).
constexpr Vector2 kCentre{540, 960};

class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    ENGINE_COMPONENT(PointerLog)
    std::vector<std::string> calls;
    std::vector<PointerEventData> events;
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        calls.push_back(what);
        events.push_back(e);
    }
};

class ClickTarget : public Component {
public:
    ENGINE_COMPONENT(ClickTarget)
    int clicks = 0;
    void Clicked() { ++clicks; }
};
ENGINE_REGISTER_METHOD(ClickTarget, Clicked);

class EventSystemTest : public kelvane_test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, PointerOverUIIsAnsweredPerFinger) {
    MakeButton("Skip", *canvas, {0, 0}, {300, 120}, nullptr);
    Touch(1, P::Began, kCentre);     // on the button
    Touch(2, P::Began, {100, 300});  // on the board
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(3));  // no such finger
    auto provider = EventSystem::PointerOverProvider();
    EXPECT_TRUE(provider(1));
    EXPECT_FALSE(provider(2));

    Touch(1, P::Moved, {540, 1200});  // slides off the button onto the board
    Touch(2, P::Moved, {560, 960});   // slides onto the button
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));

    // A finger released in this frame is still a current touch; in the next it is gone.
    Touch(2, P::Ended, {560, 960});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    EXPECT_EQ(EventSystem::Pointer(2), nullptr);
}

TEST_F(EventSystemTest, AClickReachesOnlyTheTopmostOfOverlappingButtons) {
    int below = 0, above = 0;
    MakeButton("Below", *canvas, {0, 0}, {300, 300}, &below);
    MakeButton("Above", *canvas, {100, 0}, {300, 300}, &above);  // a later sibling draws on top
    Tap(1, kCentre + Vector2{50, 0});                            // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap(1, kCentre + Vector2{-120, 0});  // only the lower one is here
    EXPECT_EQ(below, 1);

    // Between canvases the sorting order decides, not the creation order.
    int front = 0, back = 0;
    Canvas* high = MakeCanvas("High", 10);
    Canvas* low = MakeCanvas("Low", 5);
    MakeButton("Front", *high, {0, 500}, {200, 200}, &front);
    MakeButton("Back", *low, {0, 500}, {200, 200}, &back);
    Tap(1, kCentre + Vector2{0, 500});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    low->SetSortingOrder(20);
    Tap(1, kCentre + Vector2{0, 500});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOverTheSameButtonWithTheSameFinger) {
    int a = 0, b = 0;
    Button* buttonA = MakeButton("A", *canvas, {0, 0}, {300, 200}, &a);
    MakeButton("B", *canvas, {0, 400}, {300, 200}, &b);

    // Pressed, moved off, released off: no click; the button showed pressed only while over.
    Touch(1, P::Began, kCentre);
    Frame();
    EXPECT_EQ(buttonA->State(), EButtonState::Pressed);
    Touch(1, P::Moved, kCentre + Vector2{0, -400});
    Frame();
    EXPECT_EQ(buttonA->State(), EButtonState::Normal);
    Touch(1, P::Ended, kCentre + Vector2{0, -400});
    Frame();
    EXPECT_EQ(a, 0);

    // Pressed on A, released on B: neither clicks.
    Touch(1, P::Began, kCentre);
    Touch(1, P::Moved, kCentre + Vector2{0, 400});
    Touch(1, P::Ended, kCentre + Vector2{0, 400});
    Frame();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    // Moving off and back before the release still clicks.
    Touch(1, P::Began, kCentre);
    Touch(1, P::Moved, kCentre + Vector2{0, -400});
    Touch(1, P::Moved, kCentre + Vector2{10, 0});
    Touch(1, P::Ended, kCentre + Vector2{10, 0});
    Frame();
    EXPECT_EQ(a, 1);

    // Another finger's release over A does not click A's press, and its own press elsewhere
    // does not click A either.
    Touch(1, P::Began, kCentre);
    Touch(2, P::Began, {100, 100});
    Frame();
    Touch(2, P::Moved, kCentre);
    Touch(2, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(a, 1);
    Touch(1, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(a, 2);

    // A cancelled touch never clicks.
    Touch(1, P::Began, kCentre);
    Touch(1, P::Canceled, kCentre);
    Frame();
    EXPECT_EQ(a, 2);
}

TEST_F(EventSystemTest, ADisabledButtonIgnoresClicksButStillStopsThePointer) {
    int under = 0, disabled = 0;
    MakeButton("Under", *canvas, {0, 0}, {400, 400}, &under);
    Button* b = MakeButton("Disabled", *canvas, {0, 0}, {200, 200}, &disabled);
    b->SetInteractable(false);
    Frame();
    EXPECT_EQ(b->State(), EButtonState::Disabled);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->DisabledColor());

    Touch(1, P::Began, kCentre);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    Touch(1, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(under, 0);

    // Turned interactable again, it clicks.
    b->SetInteractable(true);
    Tap(1, kCentre);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->NormalColor());
}

TEST_F(EventSystemTest, CanvasGroupsLetThePointerThroughOrStopInteraction) {
    int under = 0, inside = 0;
    MakeButton("Under", *canvas, {0, 0}, {400, 400}, &under);
    RectTransform* panel = MakeRect("Panel", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    panel->Owner().AddComponent<Image>();  // a full-screen backdrop
    auto* group = panel->Owner().AddComponent<CanvasGroup>();
    Button* b = MakeButton("Inside", *panel, {0, 0}, {200, 200}, &inside);

    // The group lets the pointer through: the backdrop and its button are as if absent.
    group->SetBlocksRaycasts(false);
    Touch(1, P::Began, {100, 100});  // over the backdrop only
    Touch(2, P::Began, kCentre);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));  // the button under the group
    Touch(1, P::Ended, {100, 100});
    Touch(2, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(under, 1);
    EXPECT_EQ(inside, 0);

    // Not interactable: the group still stops the pointer, but its button does not click
    // and nothing under it does.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Frame();
    EXPECT_EQ(b->State(), EButtonState::Disabled);
    Touch(1, P::Began, kCentre);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    Touch(1, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(under, 1);

    // A nested group that ignores its parents is interactable again.
    auto* own = b->Owner().AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    Tap(1, kCentre);
    EXPECT_EQ(inside, 1);
}

TEST_F(EventSystemTest, CustomHandlersOnTheNearestParentGetDownUpAndClick) {
    RectTransform* card =
        MakeRect("Card", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    auto* first = card->Owner().AddComponent<PointerLog>();
    auto* second = card->Owner().AddComponent<PointerLog>();
    auto* outer = canvas->Owner().AddComponent<PointerLog>();
    MakeImage("Picture", *card, {0, 0}, {300, 300});  // the graphic hit is a child of the card

    Touch(4, P::Began, kCentre + Vector2{5, 5});
    Touch(4, P::Ended, kCentre + Vector2{6, 5});
    Frame();
    EXPECT_EQ(first->calls, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(second->calls, first->calls);  // every handler on the object, in order
    EXPECT_TRUE(outer->calls.empty());       // not the parents above the nearest
    const PointerEventData& click = first->events.back();
    EXPECT_EQ(click.pointerId, 4);
    EXPECT_EQ(click.pressPosition, (kCentre + Vector2{5, 5}));
    EXPECT_EQ(click.position, (kCentre + Vector2{6, 5}));
    EXPECT_EQ(click.clickCount, 1);

    Tap(4, kCentre);
    EXPECT_EQ(first->events.back().clickCount, 2);  // a quick second tap
    Frames(30);
    Tap(4, kCentre);
    EXPECT_EQ(first->events.back().clickCount, 1);

    // Where no graphic is, nothing is hit: not even the canvas's own handler hears of it.
    Tap(4, {50, 50});
    EXPECT_TRUE(outer->calls.empty());
}

TEST_F(EventSystemTest, AuthoredCallsRunOnClickAndHandlersMayTearDownTheirOwnPanel) {
    auto* target = SceneObject::Create("Target")->AddComponent<ClickTarget>();
    RectTransform* panel = MakeRect("Panel", *canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    int clicks = 0;
    Button* b = MakeButton("Close", *panel, {0, 0}, {200, 200}, &clicks);
    b->OnClick().Calls().push_back({target, "Clicked"});
    b->OnClick().AddListener([panel] { SceneObject::DestroyImmediate(&panel->Owner()); });

    Touch(1, P::Began, kCentre);
    Touch(2, P::Began, kCentre + Vector2{20, 0});
    Frame();
    Touch(1, P::Ended, kCentre);
    Touch(2, P::Ended, kCentre + Vector2{20, 0});  // its button is gone by now
    Frame();
    EXPECT_EQ(target->clicks, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));

    // Deactivating the canvas mid-press: the release reaches nothing and nothing fails.
    int other = 0;
    MakeButton("Other", *canvas, {0, 0}, {200, 200}, &other);
    Touch(3, P::Began, kCentre);
    Frame();
    canvas->Owner().SetActive(false);
    Touch(3, P::Ended, kCentre);
    Frame();
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(3));
}

TEST_F(EventSystemTest, TouchesOfTheInputLayerReachTheButtonsAndAnswerPointerOver) {
    Input::SetScreenSize(1080, 1920);
    ScriptedInput fingers;  // the input layer's frame hook comes first
    World::AddHook(FramePhase::Input, [](float) { EventSystem::ProcessTouches(Input::Touches()); });
    Input::SetPointerOverUIProvider(EventSystem::PointerOverProvider());
    int clicks = 0;
    MakeButton("Play", *canvas, {0, 0}, {300, 200}, &clicks);

    fingers.Down(70, kCentre);
    fingers.Down(71, {100, 100});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_TRUE(Input::IsPointerOverUI(Input::GetTouch(0).fingerId));
    EXPECT_FALSE(Input::IsPointerOverUI(Input::GetTouch(1).fingerId));
    fingers.Up(70, kCentre + Vector2{10, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
    // A tap within one frame: the input layer shows Began, then Ended in the next frame.
    fingers.Down(72, kCentre);
    fingers.Up(72, kCentre);
    Frames(2);
    EXPECT_EQ(clicks, 2);
    // Losing the focus cancels the held finger without a click.
    fingers.Down(73, kCentre);
    Frame();
    fingers.FocusLost();
    fingers.Up(73, kCentre);
    Frames(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, CancelAllEndsPressesWithoutClicks) {
    int clicks = 0;
    auto* log =
        MakeButton("B", *canvas, {0, 0}, {200, 200}, &clicks)->Owner().AddComponent<PointerLog>();
    Touch(1, P::Began, kCentre);
    Frame();
    EventSystem::CancelAll();
    Touch(1, P::Ended, kCentre);  // the finger's end arrives after the cancel
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(EventSystem::Pointer(1), nullptr);
}

}  // namespace
