/*
 * Builds a menu from JSON text, clones it with Instantiate and checks that fields, references and
 * click targets survive both steps. The template names component types, fields and methods as
 * strings, so the click counter is registered under the names the text uses. One test carries
 * three trees in turn: the prototype, a copy of it, and a copy of that copy. Taps pass through the
 * fixture's touch queue and one frame, and the counters tell which tree's button took them.
 */
#include <gtest/gtest.h>

#include "engine/content/instantiate.h"
#include "engine/content/persistent_event.h"
#include "engine/content/template_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_fixture.h"

using namespace engine;

namespace {

// Sits on the menu root as the target of the authored click. The prototype and each copy have a
// counter of their own, so a count shows which tree a click reached.
class UiClickCounter : public Component {
public:
    ENGINE_COMPONENT(UiClickCounter)
    int count = 0;
    void Count() { ++count; }
};
ENGINE_REGISTER_COMPONENT(UiClickCounter);
// Makes Count reachable by name: the "method" entry in _onClick is plain text and has to match the
// name registered here.
ENGINE_REGISTER_METHOD(UiClickCounter, Count);

// A menu as content would author it: a play button whose click calls a method on the root,
// a masked strip of cells, and a faded group.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"_sortingOrder": 2, "_matchWidthOrHeight": 0}},
    {"type": "UiClickCounter"}
  ],
  "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0],
        "_pivot": [0.5, 0], "_anchoredPosition": [0, 200], "_sizeDelta": [400, 150]}},
      {"type": "Image", "fields": {"_color": "#33cc66", "_shape": 1, "_cornerRadius": 30}},
      {"type": "Button", "fields": {
        "_targetGraphic": {"ref": "Play", "component": "Image"},
        "_pressedColor": [0.5, 0.5, 0.5],
        "_onClick": {"calls": [{"target": {"ref": "", "component": "UiClickCounter"},
                                "method": "Count"}]}}}
    ], "children": [
      {"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1],
          "_sizeDelta": [0, 0]}},
        {"type": "Label", "fields": {"_text": "Играть", "_fontSize": 60, "_bestFit": true}}
      ]}
    ]},
    {"name": "Strip", "components": [
      {"type": "RectTransform", "fields": {"_sizeDelta": [600, 300]}},
      {"type": "Image"},
      {"type": "Mask", "fields": {"_showMaskGraphic": false}},
      {"type": "ScrollRect", "fields": {"_content": "Strip/Content", "_vertical": false,
        "_movementType": 2, "_decelerationRate": 0.2}}
    ], "children": [
      {"name": "Content", "components": [
        {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 1],
          "_pivot": [0, 0.5], "_sizeDelta": [1200, 0]}},
        {"type": "GridLayoutGroup", "fields": {"_cellSize": [300, 300],
          "_padding": {"left": 10, "right": 0, "top": 0, "bottom": 0},
          "_constraint": 2, "_constraintCount": 1, "_startCorner": 0}}
      ], "children": [
        {"name": "Cell", "components": [{"type": "RectTransform"}, {"type": "LayoutElement"}]},
        {"name": "Cell", "components": [{"type": "RectTransform"}, {"type": "LayoutElement"}]}
      ]}
    ]},
    {"name": "Group", "components": [
      {"type": "RectTransform"},
      {"type": "CanvasGroup", "fields": {"_alpha": 0.5, "_interactable": false,
        "_ignoreParentGroups": true}}
    ]}
  ]
})";

class UITemplates : public kelvane_test::UITest {};

TEST_F(UITemplates, AuthoredUILoadsClonesAndClicksThroughItsOwnReferences) {
    ContentError err;
    SceneObject* proto = TemplateLoader::Build(kMenu, "templates/menu.json", err);
    ASSERT_NE(proto, nullptr) << err.Text();

    SceneObject* menu = Instantiate(proto);
    ASSERT_NE(menu, nullptr);
    auto* play = menu->GetTransform().Find("Play")->Owner().GetComponent<Button>();
    ASSERT_NE(play, nullptr);
    // The authored reference to Play's Image has to land on the copy's own Image, not on the
    // prototype's.
    EXPECT_EQ(play->TargetGraphic(), play->GetComponent<Image>());
    EXPECT_EQ(play->PressedColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Anchor and pivot at 0.5 put the button's centre at x 540 on the 1080-wide screen; half of
    // the 400 width to the left gives 340. The bottom edge rests 200 above the screen's bottom, so
    // y is 200.
    const Rect r = play->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 340, 0.01f);
    EXPECT_NEAR(r.y, 200, 0.01f);
    EXPECT_NEAR(r.width, 400, 0.01f);
    EXPECT_EQ(menu->GetComponent<Canvas>()->SortingOrder(), 2);
    auto* label = menu->GetTransform().Find("Play/Text")->Owner().GetComponent<Label>();
    EXPECT_EQ(label->Text(), "Играть");
    EXPECT_TRUE(label->BestFit());
    EXPECT_FALSE(label->RaycastTarget());

    auto* scroll = menu->GetTransform().Find("Strip")->Owner().GetComponent<ScrollRect>();
    ASSERT_NE(scroll->Content(), nullptr);
    // The path "Strip/Content" must resolve inside the copy; comparing addresses catches a
    // reference that still points into the prototype.
    EXPECT_EQ(&scroll->Content()->Owner(), &menu->GetTransform().Find("Strip/Content")->Owner());
    EXPECT_EQ(scroll->MovementType(), EMovementType::Clamped);
    EXPECT_FALSE(scroll->Vertical());
    auto* grid = scroll->Content()->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->Padding().left, 10);
    // Enums are authored as numbers: _constraint 2 reads back as FixedRowCount, just as
    // _movementType 2 reads back as Clamped.
    EXPECT_EQ(grid->Constraint(), EGridConstraint::FixedRowCount);
    EXPECT_FALSE(scroll->GetComponent<Mask>()->ShowMaskGraphic());
    auto* group = menu->GetTransform().Find("Group")->Owner().GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_TRUE(group->IgnoreParentGroups());

    // The authored call reaches the copy's own counter, not the prototype's.
    Tap(1, {540, 275});
    // The tap at (540, 275) is the button's middle: 340 + 200 across and 200 + 75 up. Tap runs the
    // frame that delivers it, so the count is settled here.
    EXPECT_EQ(menu->GetComponent<UiClickCounter>()->count, 1);
    EXPECT_EQ(proto->GetComponent<UiClickCounter>()->count, 0);
    // Cells laid out side by side from the left padding.
    const Rect strip = scroll->GetComponent<RectTransform>()->ScreenRect();
    const Rect second = scroll->Content()
                            ->GetTransform()
                            .GetChild(1)
                            ->Owner()
                            .GetComponent<RectTransform>()
                            ->ScreenRect();
    // Left padding 10 plus one 300-wide cell puts the second cell 310 from the strip's left edge,
    // where Content starts.
    EXPECT_NEAR(second.x - strip.x, 310, 0.01f);

    // A copy of the live menu is a second canvas on the same order, enabled later: on top.
    SceneObject* again = Instantiate(menu);
    Tap(1, {540, 275});
    // The first copy's count was already 1 when it was cloned, so a total of 1 here also shows
    // that the running count is not copied along.
    EXPECT_EQ(again->GetComponent<UiClickCounter>()->count, 1);
    EXPECT_EQ(menu->GetComponent<UiClickCounter>()->count, 1);
    // Copies carry the authored call only; code listeners stay with their owner.
    int heard = 0;
    play->OnClick().AddListener([&] { ++heard; });
    auto* playAgain = again->GetTransform().Find("Play")->Owner().GetComponent<Button>();
    EXPECT_EQ(playAgain->OnClick().Count(), 1u);
    // The listener was added after the second copy was made, so 2 against 1 shows that the two
    // buttons hold separate lists.
    EXPECT_EQ(play->OnClick().Count(), 2u);
}

}  // namespace
