// The store's page strip: drags and flicks decide whole-page moves, the arrows step and
// hide at the ends, and the snap animation runs on the wall clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/asset_store.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/store/store_events.h"
#include "tests/game/store/store_fixture.h"

using store_test::StoreTest;

namespace {

// Width of one page in canvas units. The fixture's canvas has one unit per pixel, so the same
// number serves for finger travel and for content positions.
constexpr float kPage = 1080.0f;

// One drag and where it should end. springsBack marks a drag too short and too slow to change the
// page, after which no index is reported.
struct DragCase {
    const char* name;
    int startPage;
    float pages;  // share of a page dragged; positive: the finger moves left
    float step;   // pixels per frame (16 is below 1 px/ms at 60 frames a second)
    int endPage;
    bool springsBack = false;
};

class StoreScrollSnapDragTest : public StoreTest, public ::testing::WithParamInterface<DragCase> {};

// Performs the drag frame by frame through the event system, lets the snap finish, then checks the
// index, the resting position and the reports.
TEST_P(StoreScrollSnapDragTest, DragEndsOnTheRightPage) {
    const DragCase& c = GetParam();
    OpenStore();
    // The start page is set before subscribing, so that only reports caused by the drag are
    // collected.
    scroll->MoveToIndex(c.startPage);
    std::vector<int> reports;
    scroll->OnChangeIndex.Subscribe([&](int i) { reports.push_back(i); });
    // The finger starts near the edge it moves away from: at 1000 when it goes left, at 80 when it
    // goes right. Positive shares become negative travel, because the content follows the finger
    // left to bring in later pages.
    const float startX = c.pages > 0 ? 1000.0f : 80.0f;
    Drag({startX, 700.0f}, -c.pages * kPage, c.step);
    Settle();
    EXPECT_EQ(scroll->CurrentIndex(), c.endPage);
    // Page n rests at -1080 x n; page 3, for example, at -3240.
    EXPECT_FLOAT_EQ(ContentX(), -kPage * static_cast<float>(c.endPage));
    // A spring back reports nothing; a page change reports the page it ends on, even
    // when clamping keeps it where it was.
    if (c.springsBack)
        EXPECT_TRUE(reports.empty());
    else
        EXPECT_EQ(reports, std::vector<int>{c.endPage});
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StoreScrollSnapDragTest,
    ::testing::Values(DragCase{"SlowFourPercentSpringsBack", 0, 0.04f, 8.0f, 0, true},
                      DragCase{"SlowSixPercentMovesOnePage", 0, 0.06f, 8.0f, 1},
                      DragCase{"SlowSixPercentBackMovesOnePageBack", 2, -0.06f, 8.0f, 1},
                      DragCase{"TwoPointThreePagesMoveThree", 0, 2.3f, 16.0f, 3},
                      DragCase{"TwoPointOhFourPagesMoveTwo", 0, 2.04f, 16.0f, 2},
                      DragCase{"AFlickOfThreePercentMovesOnePage", 1, 0.03f, 32.0f, 2},
                      DragCase{"AFlickBackMovesOnePageBack", 1, -0.03f, 32.0f, 0},
                      DragCase{"PastTheLastPageStaysOnIt", 3, 0.5f, 16.0f, 3},
                      DragCase{"PastTheFirstPageStaysOnIt", 0, -0.5f, 16.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, SnappingPastTheLastPageReportsTheClampedIndex) {
    OpenStore();
    std::vector<int> reports;
    int pageEvents = 0;
    scroll->OnChangeIndex.Subscribe([&](int i) { reports.push_back(i); });
    kelvane::StoreEvents::OnChangePageIndex.Subscribe([&] { ++pageEvents; });
    scroll->SnapToIndex(7);
    scroll->SnapToIndex(-2);
    // With four pages, 7 becomes 3 and -2 becomes 0. Listeners get the clamped index, so they can
    // use it to look up a page, and both are told without waiting for the animation.
    EXPECT_EQ(reports, (std::vector<int>{3, 0}));
    EXPECT_EQ(pageEvents, 2);
    EXPECT_EQ(scroll->CurrentIndex(), 0);
}

TEST_F(StoreTest, ArrowsStepAndHideAtTheEnds) {
    OpenStore();
    engine::SceneObject* left = Object("Left");
    engine::SceneObject* right = Object("Right");
    int starts = 0;
    // Counts how often a move begins, since the arrows raise the same start event as a finger
    // drag.
    scroll->OnStartDrag.Subscribe([&] { ++starts; });
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_TRUE(right->ActiveSelf());
    for (int page = 1; page <= 3; ++page) {
        scroll->SnapToNext();
        Settle();
        EXPECT_EQ(scroll->CurrentIndex(), page);
        EXPECT_TRUE(left->ActiveSelf());
        // The right arrow is shown on pages 1 and 2 and hides on page 3, the last.
        EXPECT_EQ(right->ActiveSelf(), page < 3);
    }
    scroll->SnapToNext();  // past the end: stays, right arrow still hidden
    EXPECT_EQ(scroll->CurrentIndex(), 3);
    EXPECT_FALSE(right->ActiveSelf());
    scroll->SnapToPrev();
    EXPECT_EQ(scroll->CurrentIndex(), 2);
    EXPECT_TRUE(right->ActiveSelf());
    // Three steps in the loop, one past the end and one back make 5: the step that could not
    // change the page still raises the start event.
    EXPECT_EQ(starts, 5);
}

// Taps the arrows on screen instead of calling SnapToNext and SnapToPrev, so it also checks that
// the template's buttons are wired to the right ones.
TEST_F(StoreTest, ArrowButtonsAreBoundToTheirSnaps) {
    OpenStore();
    Tap(ScreenRectOf(*Object("Right")->GetComponent<engine::RectTransform>()));
    EXPECT_EQ(scroll->CurrentIndex(), 1);
    Settle();
    Tap(ScreenRectOf(*Object("Left")->GetComponent<engine::RectTransform>()));
    EXPECT_EQ(scroll->CurrentIndex(), 0);
}

TEST_F(StoreTest, WithASinglePageBothArrowsHide) {
    OpenStore();
    CloseStore();
    // The same store over a one-page catalogue.
    engine::ContentError err;
    // Reuses the store template and replaces only the controller's page settings, so the strip and
    // the arrows are the same as in the other tests.
    const std::string json = R"({"template": "templates/test/store", "overrides": [
        {"ref": "Store", "component": "StoreController",
         "fields": {"_storePageSettings": "assets/test/one_page"}}]})";
    engine::SceneObject* proto = engine::TemplateLoader::Build(json, "one_page_store.json", err);
    ASSERT_NE(proto, nullptr) << err.Text();
    engine::SceneObject* other = engine::Instantiate(proto);
    // The template has done its work once the copy exists. The arrows are then looked up in the
    // copy, because Object() searches the fixture's own store.
    engine::SceneObject::DestroyImmediate(proto);
    engine::Transform* s = other->GetTransform().Find("Store");
    EXPECT_FALSE(s->Find("Left")->Owner().ActiveSelf());
    EXPECT_FALSE(s->Find("Right")->Owner().ActiveSelf());
    auto* snap = s->Find("ScrollView")->Owner().GetComponent<kelvane::StoreScrollSnap>();
    // With one page, the next page is clamped back to 0.
    snap->SnapToNext();
    EXPECT_EQ(snap->CurrentIndex(), 0);
}

TEST_F(StoreTest, TheSnapIsHalfWayAfterHalfItsWallClockTime) {
    OpenStore();
    ASSERT_FLOAT_EQ(scroll->LerpTimeMilliSeconds(), 200.0f);
    auto* group = Object("ScrollView")->GetComponent<engine::CanvasGroup>();
    // Moves the content off page 0 without changing the index, which gives the snap back to that
    // page 300 units to cover.
    SetContentX(-300.0f);
    scroll->SnapToIndex(0);
    EXPECT_TRUE(scroll->IsLerping());
    EXPECT_FALSE(group->BlocksRaycasts());

    // Game time runs ten times faster than the wall clock here: the snap follows the wall.
    engine::WallClock::Advance(0.1);
    // Half of the 200 ms has passed on the wall clock, so half of the 300 units remain. The
    // frame's own step of 1 second would have finished the snap if it were timed by game time.
    engine::World::Frame(1.0f);
    EXPECT_NEAR(ContentX(), -150.0f, 0.5f);
    EXPECT_TRUE(scroll->IsLerping());

    // 100 + 110 = 210 ms is past the end of the snap. The content must land on exactly 0, not
    // overshoot, and the strip takes touches again.
    engine::WallClock::Advance(0.11);
    engine::World::Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FALSE(scroll->IsLerping());
    EXPECT_TRUE(group->BlocksRaycasts());
}

// Page 2 rests at -2160, so after 100 of 200 ms the content is near -1080. The second snap starts
// there with its full 200 ms: after 50 ms a quarter of the way is done and 0.75 x -1080 = -810 is
// left.
TEST_F(StoreTest, ANewSnapRestartsFromWhereTheContentIs) {
    OpenStore();
    scroll->SnapToIndex(2);
    engine::WallClock::Advance(0.1);
    engine::World::Frame(1.0f / 60.0f);
    const float halfway = ContentX();
    EXPECT_NEAR(halfway, -kPage, 0.5f);
    scroll->SnapToIndex(0);
    engine::WallClock::Advance(0.05);
    engine::World::Frame(1.0f / 60.0f);
    EXPECT_NEAR(ContentX(), halfway * 0.75f, 0.5f);
}

TEST_F(StoreTest, TouchesOnTheStoreAreBlockedWhileItSnaps) {
    kelvane::Saves::SelectedStoreItem().SetValue("");
    OpenStore();
    // Measured while the strip is at rest. Once the snap has brought the content back, the tile
    // lies under this rectangle again, so the second tap can use it unchanged.
    const engine::Rect r = ScreenRectOf(*Tile("free_a"));
    // A shift of 20 units still leaves the tile under the finger, so the first tap fails because
    // touches are blocked and not because it misses.
    SetContentX(-20.0f);
    scroll->SnapToIndex(0);
    Tap(r);  // while the strip moves: reaches nothing
    EXPECT_TRUE(scroll->IsLerping());
    EXPECT_EQ(kelvane::Saves::SelectedStoreItem().Value(), "");
    Settle();
    Tap(r);
    EXPECT_EQ(kelvane::Saves::SelectedStoreItem().Value(), "free_a");
}

}  // namespace
