#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_test_fixture.h"

using namespace engine;
using P = EPointerPhase;

namespace {

// Another drag listener beside the scroll view, as a page snapper would be.
class DragLog : public Component,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    ENGINE_COMPONENT(DragLog)
    std::vector<std::string> calls;
    std::vector<Vector2> deltas;
    Vector2 endPress, endRelease;
    void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        calls.push_back("drag");
        deltas.push_back(e.delta);
    }
    void OnEndDrag(const PointerEventData& e) override {
        calls.push_back("end");
        endPress = e.pressPosition;
        endRelease = e.position;
    }
};

class ScrollRectTest : public kelvane_test::UITest {
protected:
    // A 600 x 400 view in the middle of the screen over a strip of three 1000-unit pages.
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        Image* view = MakeImage("View", *canvas, {0, 0}, {600, 400});
        view->Owner().AddComponent<Mask>();
        scroll = view->Owner().AddComponent<ScrollRect>();
        log = view->Owner().AddComponent<DragLog>();
        content = MakeRect("Content", *view, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {3000, 400});
        scroll->SetContent(content);
        scroll->SetVertical(false);
    }

    float X() const { return content->AnchoredPosition().x; }

    /// Presses at `from`, then moves by `step` per frame for `steps` frames.
    void Drag(Vector2 from, Vector2 step, int steps, int finger = 1) {
        Touch(finger, P::Began, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Touch(finger, P::Moved, from + step * static_cast<float>(i));
            Frame();
        }
    }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    DragLog* log = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragsReachTheScrollViewAndItsNeighboursAndMoveTheContent) {
    Touch(1, P::Began, {540, 960});
    Frame();
    Touch(1, P::Moved, {530, 960});  // within the drag threshold: nothing yet
    Frame();
    EXPECT_TRUE(log->calls.empty());
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(X(), 0.0f);

    Touch(1, P::Moved, {440, 1000});  // past it: the drag begins and the content follows
    Frame();
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(X(), -100.0f, 0.01f);                // from where the finger went down
    EXPECT_EQ(content->AnchoredPosition().y, 0.0f);  // horizontal only
    Touch(1, P::Moved, {240, 960});
    Frame();
    EXPECT_NEAR(X(), -300.0f, 0.01f);
    Touch(1, P::Ended, {200, 960});  // the last movement counts before the end
    Frame();
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(log->deltas.front(), (Vector2{-90, 40}));
    EXPECT_EQ(log->endPress, (Vector2{540, 960}));
    EXPECT_EQ(log->endRelease, (Vector2{200, 960}));
}

TEST_F(ScrollRectTest, PositionsThatAreNotNumbersLeaveTheContentWhereItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Drag({540, 960}, {-50, 0}, 2);
    Touch(1, P::Moved, {nan, 960});
    Frame();
    EXPECT_NEAR(X(), -100.0f, 0.01f);
    Touch(1, P::Ended, {540, std::numeric_limits<float>::infinity()});
    Frame();
    EXPECT_FALSE(scroll->IsDragging());
    Frames(60);
    EXPECT_TRUE(std::isfinite(X()));
    Touch(2, P::Began, {nan, nan});
    Frame();
    EXPECT_EQ(EventSystem::Pointer(2), nullptr);
}

TEST_F(ScrollRectTest, TheContentFollowsTheFingerInCanvasUnitsOnAnyScreen) {
    Screen::SetFallbackSize(540, 960);  // half the reference: 2 canvas units per pixel
    Drag({270, 480}, {-25, 0}, 2);
    EXPECT_NEAR(X(), -100.0f, 0.01f);
    // A second finger on the view while the first drags does not take over.
    Drag({300, 500}, {60, 0}, 3, 2);
    EXPECT_NEAR(X(), -100.0f, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAfterTheReleaseAndSlowsToAStop) {
    Drag({800, 960}, {-40, 0}, 8);
    Touch(1, P::Ended, {480, 960});
    Frame();
    const float released = X();
    EXPECT_LT(scroll->Velocity().x, -500.0f);
    Frame();
    EXPECT_LT(X(), released);  // still going left
    float last = X(), lastSpeed = -scroll->Velocity().x;
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LE(X(), last);
        EXPECT_LE(-scroll->Velocity().x, lastSpeed);  // always slower
        last = X();
        lastSpeed = -scroll->Velocity().x;
    }
    Frames(600);
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    const float rest = X();
    Frame();
    EXPECT_EQ(X(), rest);
    EXPECT_LT(rest, released - 200.0f);

    // A press stops a glide at once.
    scroll->SetVelocity({-1000, 0});
    Touch(1, P::Began, {540, 960});
    Frame();
    EXPECT_EQ(scroll->Velocity().x, 0.0f);
    Touch(1, P::Ended, {540, 960});
    Frame();

    // Without inertia the content stops where the finger left it.
    scroll->SetInertia(false);
    Drag({800, 960}, {-40, 0}, 5);
    Touch(1, P::Ended, {600, 960});
    Frame();
    const float stopped = X();
    Frames(10);
    EXPECT_EQ(X(), stopped);
}

TEST_F(ScrollRectTest, ElasticContentResistsPastTheEdgeAndSpringsBack) {
    Drag({400, 960}, {50, 0}, 4);  // 200 pixels to the right, past the first page's edge
    const float pulled = X();
    EXPECT_GT(pulled, 20.0f);
    EXPECT_LT(pulled, 150.0f);  // resisted
    Touch(1, P::Ended, {600, 960});
    Frame();
    float last = X();
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LE(X(), last + 1e-3f);
        last = X();
    }
    EXPECT_NEAR(X(), 0.0f, 0.5f);

    scroll->SetMovementType(EMovementType::Clamped);
    Drag({400, 960}, {50, 0}, 4);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    Touch(1, P::Ended, {600, 960});
    Frame();
}

TEST_F(ScrollRectTest, ADragStartedOnAButtonScrollsInsteadOfClicking) {
    int clicks = 0;
    // On the content, at the view's centre.
    Button* b = MakeButton("Tile", *content, {0, 0}, {200, 200}, &clicks);
    b->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {300, -200}, {200, 200});
    Tap(1, {540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log->calls.empty());

    Drag({540, 960}, {-30, 0}, 3);
    EXPECT_EQ(b->State(), EButtonState::Normal);  // the press ended when the drag began
    Touch(1, P::Ended, {450, 960});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(X(), -90.0f, 30.0f);  // it moved, then glided a little
    EXPECT_EQ(log->calls.front(), "begin");
}

TEST_F(ScrollRectTest, NormalizedPositionMapsTheScrollRangeToZeroToOne) {
    Vector2 reported{-1, -1};
    scroll->OnValueChanged().Subscribe([&](Vector2 v) { reported = v; });
    Frame();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -2400.0f, 0.01f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -1200.0f, 0.01f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    Frame();
    EXPECT_NEAR(reported.x, 0.5f, 1e-4f);
    // Content that fits the view reads 0 on that axis.
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
}

}  // namespace
