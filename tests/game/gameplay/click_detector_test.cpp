/*
 * Checks that a click on a UI object is passed on through ClickAction with the id of the pointer
 * that made it. The fixture builds a canvas with one image target and records the ids raised; the
 * tests feed raw pointer phases to the event system and compare the list.
 */
#include "game/gameplay/click_detector.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "tests/support/engine_fixture.h"

namespace {

class ClickForwarding : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the screen size so that the pixel positions used below mean the same everywhere:
        // (540, 960) is the exact centre of 1080 by 1920.
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::ContentError err;
        engine::SceneObject* proto = engine::TemplateLoader::Build(R"({
            "name": "Canvas",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "Target", "components": [
                {"type": "RectTransform"}, {"type": "Image"}, {"type": "ClickDetector"}]}]
        })",
                                                                   "clicks.json", err);
        ASSERT_NE(proto, nullptr) << err.Text();
        // The built object is only a prototype. It is destroyed right after copying, which leaves
        // a single canvas to receive the pointers.
        engine::SceneObject* canvas = engine::Instantiate(proto);
        engine::SceneObject::DestroyImmediate(proto);
        detector =
            canvas->GetTransform().Find("Target")->Owner().GetComponent<kelvane::ClickDetector>();
        ASSERT_NE(detector, nullptr);
        detector->ClickAction.Subscribe(
            [this](const engine::PointerEventData& e) { clicks.push_back(e.pointerId); });
    }
    void Click(int finger, engine::Vector2 at) {
        // A click needs both phases from the same finger; here they fall on the same point.
        engine::EventSystem::ProcessPointer(finger, engine::EPointerPhase::Began, at);
        engine::EventSystem::ProcessPointer(finger, engine::EPointerPhase::Ended, at);
    }

    kelvane::ClickDetector* detector = nullptr;
    std::vector<int> clicks;
};

TEST_F(ClickForwarding, EveryClickOnTheObjectIsRaisedWithItsPointer) {
    Click(0, {540, 960});
    Click(3, {545, 950});
    EXPECT_EQ(clicks, (std::vector<int>{0, 3}));
}

TEST_F(ClickForwarding, PressesElsewhereOrDraggedAwayAreNoClicks) {
    Click(0, {100, 100});
    // This press starts on the target but is released far outside it, so the release must not
    // count. It uses another finger than the press above, which keeps the two gestures apart.
    engine::EventSystem::ProcessPointer(1, engine::EPointerPhase::Began, {540, 960});
    engine::EventSystem::ProcessPointer(1, engine::EPointerPhase::Moved, {900, 1700});
    engine::EventSystem::ProcessPointer(1, engine::EPointerPhase::Ended, {900, 1700});
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
