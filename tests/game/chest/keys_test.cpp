/*
 * Checks the key indicators by themselves, without a chest room around them. A row of three is
 * built from JSON, copied, and its children are collected in order. One test switches a single key
 * between its two looks, and the other asks the row's controller for different key counts and
 * compares which indicators are visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "game/chest/key.h"
#include "game/chest/keys_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using kelvane::chest::Key;
using kelvane::chest::KeysController;

// A row of three indicators, each with its held and empty look, as the chest room holds it.
constexpr const char* kRow = R"({
  "name": "Keys",
  "components": [{"type": "Chest.KeysController",
                  "fields": {"_keys": ["Key#1", "Key#2", "Key#3"]}}],
  "children": [
    {"name": "Key", "components": [{"type": "Chest.Key", "fields": {"_keyEnabled": "Key/On", "_keyDisabled": "Key/Off"}}],
     "children": [{"name": "On"}, {"name": "Off"}]},
    {"name": "Key", "children": [{"name": "On"}, {"name": "Off"}]},
    {"name": "Key", "children": [{"name": "On"}, {"name": "Off"}]}
  ]
})";

class ChestKeysTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ContentError err;
        engine::SceneObject* proto = engine::TemplateLoader::Build(kRow, "keys.json", err);
        ASSERT_NE(proto, nullptr) << err.Text();
        row = engine::Instantiate(proto);
        // The copy has to stand alone: its references must point to its own children, since the
        // objects they were copied from are gone after this line.
        engine::SceneObject::DestroyImmediate(proto);
        // Collected in child order, so entry 0 is the leftmost flag in the expected lists.
        for (engine::Transform* t : row->GetTransform().Children()) keys.push_back(&t->Owner());
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* k : keys) out.push_back(k->ActiveSelf());
        return out;
    }
    engine::SceneObject* row = nullptr;
    std::vector<engine::SceneObject*> keys;
};

TEST_F(ChestKeysTest, KeyShowsExactlyOneOfItsLooks) {
    // Only the first indicator in the template carries a Key component, so this test has to use
    // entry 0.
    Key* key = keys[0]->GetComponent<Key>();
    ASSERT_NE(key, nullptr);
    engine::Transform& t = keys[0]->GetTransform();
    // Going true, false, true covers the change in both directions.
    for (bool value : {true, false, true}) {
        key->SetActive(value);
        EXPECT_EQ(key->IsActive(), value);
        EXPECT_EQ(t.Find("On")->Owner().ActiveSelf(), value);
        EXPECT_EQ(t.Find("Off")->Owner().ActiveSelf(), !value);
    }
    row->SetActive(false);  // the held look's own flag counts, not the row's
    EXPECT_TRUE(key->IsActive());
}

TEST_F(ChestKeysTest, InitializeShowsTheFirstKeysUpToTheRowsEnd) {
    auto* controller = row->GetComponent<KeysController>();
    ASSERT_NE(controller, nullptr);
    const struct {
        int n;
        std::vector<bool> shown;
    } cases[] = {{5, {true, true, true}}, {0, {false, false, false}}, {2, {true, true, false}},
                 {-1, {false, false, false}}, {1, {true, false, false}}};
    // The cases share one row with no reset between them, so Initialize must hide as well as show.
    // Going from 5 to 0 clears all three, and 2 then brings two back. Counts are held to the row:
    // 5 shows three, and -1 shows none.
    for (const auto& c : cases) {
        controller->Initialize(c.n);
        EXPECT_EQ(Shown(), c.shown) << c.n;
    }
}

}  // namespace
