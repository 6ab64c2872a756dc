// The row of page pointers: one per page, the current one lit, gone with the store.
#include "game/store/dynamic_pages_counter.h"

#include <gtest/gtest.h>

#include <string>

#include "game/store/close_store_button.h"
#include "game/store/page_pointer.h"
#include "game/store/store_show_view.h"
#include "tests/game/store/store_fixture.h"

using store_test::StoreTest;

namespace {

// One digit per pointer in page order, "1" for lit. An empty reference counts as unlit, so the
// string's length still gives the number of entries.
std::string Lit(const kelvane::DynamicPagesCounter& counter) {
    std::string out;
    for (const auto& p : counter.PagePointers()) out += p && p->IsActive() ? "1" : "0";
    return out;
}

TEST_F(StoreTest, PagePointersFollowThePages) {
    OpenStore();
    auto* counter = Object("Pointers")->GetComponent<kelvane::DynamicPagesCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(Lit(*counter), "1000");
    // The row is sized to its content: four pages at 60 each make it 240 wide.
    EXPECT_FLOAT_EQ(Object("Pointers")->GetComponent<engine::RectTransform>()->Size().x, 4 * 60.0f);
    EXPECT_FLOAT_EQ(Object("Pointers")->GetComponent<engine::RectTransform>()->Size().y, 50.0f);
    scroll->SnapToIndex(2);
    EXPECT_EQ(Lit(*counter), "0010");
    // With four pointers, index 9 matches none. The old one still goes dark and no other lights
    // up.
    counter->ChangeIndex(9);
    EXPECT_EQ(Lit(*counter), "0000");

    // A Ref, to tell a destroyed pointer from one merely dropped from the counter's list.
    engine::Ref<kelvane::PagePointer> first = counter->PagePointers()[0];
    CloseStore();
    EXPECT_TRUE(counter->PagePointers().empty());
    EXPECT_FALSE(first);
    ReopenStore();
    EXPECT_EQ(Lit(*counter), "1000");
    // Four, not eight: reopening builds a new row and nothing of the old one remains.
    EXPECT_EQ(Object("Pointers")->GetTransform().ChildCount(), 4);
}

TEST_F(StoreTest, CloseStoreButtonDeactivatesTheStoreWhichTakesItDown) {
    OpenStore();
    Object("Close")->GetComponent<kelvane::CloseStoreButton>()->OnClick();
    EXPECT_FALSE(store->ActiveSelf());
    Frames(1);
    // Either outcome will do: the list has been emptied, or its references are empty because the
    // tiles are gone.
    EXPECT_TRUE(controller->StoreItems().empty() || !controller->StoreItems()[0]);
    EXPECT_EQ(Object("ScrollView/Content")->GetTransform().ChildCount(), 0);
}

TEST_F(StoreTest, StoreShowViewShowsItsViewWhenEnabled) {
    // Both objects are authored inactive, so instantiating enables nothing and the view can appear
    // only through the later SetActive.
    const std::string json = R"({"name": "S", "active": false,
        "components": [{"type": "StoreShowView", "fields": {"_view": "V"}}],
        "children": [{"name": "V", "active": false}]})";
    engine::ContentError err;
    engine::SceneObject* proto = engine::TemplateLoader::Build(json, "show.json", err);
    ASSERT_NE(proto, nullptr) << err.Text();
    engine::SceneObject* copy = engine::Instantiate(proto);
    engine::SceneObject::DestroyImmediate(proto);
    engine::SceneObject* view = &copy->GetTransform().Find("V")->Owner();
    EXPECT_FALSE(view->ActiveSelf());
    copy->SetActive(true);
    EXPECT_TRUE(view->ActiveSelf());
}

}  // namespace
