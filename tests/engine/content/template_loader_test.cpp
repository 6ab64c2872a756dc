/*
 * Checks how JSON template text is turned into a tree of objects. The first tests load sound
 * fixtures and compare fields, references by path and by component id, and nested templates with
 * their overrides. The later ones feed a table of broken texts to TemplateLoader, and each must
 * give null, one error that names the place of the fault, and no objects left in the world.
 * LoadText logs that error itself, while Build hands it back in a ContentError.
 */
#include "engine/content/template_loader.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"

namespace contenttest {
namespace {

using namespace engine;

// Accepts a path of several steps, such as "Arm/Hand", and gives null when nothing is found there.
SceneObject* At(SceneObject* root, const char* path) {
    Transform* t = root->GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

class TemplateLoading : public ContentTest {};

TEST_F(TemplateLoading, ReadsEveryKindOfField) {
    SceneObject* full = ResourceStore::Load("templates/probe_full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Name(), "Full");
    EXPECT_EQ(full->Tag(), "Player");
    EXPECT_EQ(full->GetTransform().LocalPosition(), (Vector2{1, 2}));
    EXPECT_FLOAT_EQ(full->GetTransform().LocalRotation(), 45);
    EXPECT_EQ(full->GetTransform().LocalScale(), (Vector2{2, 2}));

    auto* p = full->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_count, 7);
    EXPECT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_weight, 0.125);
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_label, "лево");
    EXPECT_EQ(p->_offset, (Vector2{1, -2}));
    EXPECT_FLOAT_EQ(p->_tint.r, 1);
    // 128 / 255 is about 0.502 and has no exact binary form, so the channels are compared with a
    // float tolerance.
    EXPECT_FLOAT_EQ(p->_tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(p->_tint.b, 0);
    EXPECT_FLOAT_EQ(p->_tint.a, 128 / 255.0f);
    EXPECT_EQ(p->_mode, EMode::Fast);
    EXPECT_EQ(p->_numbers, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(p->_switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(p->_names, (std::vector<std::string>{"a"}));
    EXPECT_EQ(p->_settings._gain, 3);
    ASSERT_EQ(p->_settings._points.size(), 1u);
    EXPECT_EQ(p->_settings._points[0].y, 2);
    EXPECT_EQ(p->_fx.path, "templates/recorder_pair");
    EXPECT_EQ(p->_palette.path, "assets/palette");

    SceneObject* arm = At(full, "Arm");
    auto armMarkers = arm->GetComponents<TestMarker>();
    EXPECT_EQ(p->_target.Get(), At(full, "Arm/Hand"));
    EXPECT_EQ(p->_peer.Get(), arm->GetComponent<TestProbe>());
    EXPECT_EQ(p->_any.Get(), armMarkers[1]);
    EXPECT_EQ(p->_settings._anchor.Get(), full);
    // Root and Arm refer to each other's probes, so references cannot all be filled in while the
    // tree is still being built from the top down.
    EXPECT_EQ(arm->GetComponent<TestProbe>()->_peer.Get(), p);
    ASSERT_EQ(p->_objects.size(), 4u);
    EXPECT_EQ(p->_objects[0].Get(), arm);
    EXPECT_EQ(p->_objects[1].Get(), full);
    // An empty reference keeps its place in the list instead of being dropped, which would shift
    // the entry after it.
    EXPECT_EQ(p->_objects[2].Get(), nullptr);
    // GetChild counts from 0, so this is the third child. The position (5, 0) checked next
    // confirms that the reference picked the intended one.
    EXPECT_EQ(p->_objects[3].Get(), &full->GetTransform().GetChild(2)->Owner());  // "Coin#2"
    EXPECT_EQ(p->_objects[3]->GetTransform().LocalPosition(), (Vector2{5, 0}));

    auto* show = dynamic_cast<ShowStep*>(p->_step.get());
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->_show);
    EXPECT_EQ(show->_objects[0].Get(), At(full, "Arm/Hand"));
    ASSERT_EQ(p->_steps.size(), 3u);
    EXPECT_EQ(dynamic_cast<WaitStep*>(p->_steps[0].get())->_frames, 3);
    auto* group = dynamic_cast<GroupStep*>(p->_steps[1].get());
    ASSERT_NE(group, nullptr);
    // at() throws on an empty list, which GoogleTest reports as a failure, where plain indexing
    // would be undefined behaviour.
    EXPECT_EQ(dynamic_cast<WaitStep*>(group->_steps.at(0).get())->_frames, 1);
    // A list of steps may hold a null entry, so code that walks it has to check each pointer.
    EXPECT_EQ(p->_steps[2], nullptr);

    // Components picked by id.
    auto markers = full->GetComponents<TestMarker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->_next.Get(), markers[1]);
}

TEST_F(TemplateLoading, NestedTemplatesArePlacedAndOverridden) {
    SceneObject* full = ResourceStore::Load("templates/probe_full");
    ASSERT_NE(full, nullptr);
    SceneObject* coin = At(full, "Coin3");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Tag(), "Coin");
    EXPECT_EQ(coin->GetTransform().LocalPosition(), (Vector2{0, 3}));
    EXPECT_FLOAT_EQ(coin->GetTransform().LocalRotation(), 30);  // kept from the template
    auto* marker = coin->GetComponent<TestMarker>();
    // The template itself says 5, as the prototype check below shows; 42 comes from the override
    // in the outer file.
    EXPECT_EQ(marker->_value, 42);
    // Override references resolve from the outer file's root.
    EXPECT_EQ(marker->_next.Get(), At(full, "Arm")->GetComponent<TestMarker>());
    // The nested template's own references point into this copy, not into its prototype.
    auto* sparkle = At(coin, "Sparkle")->GetComponent<TestMarker>();
    EXPECT_EQ(sparkle->_value, 6);
    EXPECT_EQ(sparkle->_next.Get(), marker);
    // The nested template's prototype is untouched by the override.
    SceneObject* coinProto = ResourceStore::Load("templates/coin");
    ASSERT_NE(coinProto, nullptr);
    EXPECT_EQ(coinProto->GetComponent<TestMarker>()->_value, 5);
    // In the prototype this reference still leads to a direct child of the coin, while in the
    // nested copy the override has sent it to Arm.
    EXPECT_EQ(coinProto->GetComponent<TestMarker>()->_next->Owner().GetTransform().Parent(),
              &coinProto->GetTransform());
}

TEST_F(TemplateLoading, SingletonTemplatePathsMapToTheTemplatesFolder) {
    SceneObject* manager = ResourceStore::Load("Prefabs/Scripts/MainManager");
    ASSERT_NE(manager, nullptr);
    // The short path and the one starting with "templates/" must give the same prototype, not two
    // loads of one file.
    EXPECT_EQ(manager, ResourceStore::Load("templates/Prefabs/Scripts/MainManager"));
    auto* rec = ResourceStore::LoadComponent<TestRecorder>("Prefabs/Scripts/MainManager");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->_value, 60);
    // The template loads, but its root has no TestProbe, and that alone makes LoadComponent return
    // null.
    EXPECT_EQ(ResourceStore::LoadComponent<TestProbe>("Prefabs/Scripts/MainManager"), nullptr);
    // The template carries a recorder, yet no lifecycle call was journalled: a prototype is loaded
    // without being woken.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(TemplateLoading, InstantiateOfALoadedTemplateMatchesTheFile) {
    SceneObject* copy = InstantiateFromPath("templates/probe_full");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, ResourceStore::Load("templates/probe_full"));
    auto* p = copy->GetComponent<TestProbe>();
    EXPECT_EQ(p->_target.Get(), At(copy, "Arm/Hand"));
    // This reference crosses from the nested coin to Arm. Both lie inside the copied tree, so in
    // the instance it must lead to the instance's own Arm and not to the prototype's.
    EXPECT_EQ(At(copy, "Coin3")->GetComponent<TestMarker>()->_next.Get(),
              At(copy, "Arm")->GetComponent<TestMarker>());
    EXPECT_TRUE(copy->ActiveInHierarchy());
}

// ---- one clear error per fault ----

struct BadContent {
    // Becomes the suffix of the test's name, so it must be unique within the table.
    const char* name;
    std::string text;
    std::string message;  // the whole logged line (file "bad.json")
    // Set for two rows: Syntax, whose message ends in the JSON parser's own wording, and TooDeep,
    // whose object path grows very long.
    bool prefixOnly = false;
};

std::ostream& operator<<(std::ostream& os, const BadContent& c) { return os << c.name; }

// Pastes the text in as members of the probe's "fields" object on Ball/Trail, so "_speed": "abc"
// gives {"_speed": "abc"}. The rest of the tree matters to the reference rows: Ball has a
// TestMarker but no probe, and Arm has no components, which is what makes "Arm" fail as a target
// for _peer.
std::string Ball(const std::string& probeFields) {
    return R"({"name": "Ball", "components": [{"type": "TestMarker"}], "children": [{"name": "Arm"},
        {"name": "Trail", "components": [{"type": "TestProbe", "fields": {)" + probeFields + "}}]}]}";
}

// Wraps an empty node in the given number of parents: Deep(2) gives {"name": "L", "children":
// [{"name": "L", "children": [{}]}]}. Both loops must run equally often, or the brackets would not
// match and the row would test a syntax error instead.
std::string Deep(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// The shared start of the messages for rows made with Ball(), whose fault lies in the probe on
// Trail. The quoted field path follows it.
const std::string kTrail = "bad.json: Ball/Trail: field ";

// A message reads from the outside in: file, path of the object, path of the field, then the
// fault. Indexes count from 0, so "_settings._points[1].x" is the x of the second point. When a
// type or kind is unknown or a reference finds nothing, the message quotes the name as it was
// written, so that a typing error is easy to spot.
std::vector<BadContent> BadCases() {
    // Some rows depend on exact numbers. In Syntax the stray closing brace is the 14th character,
    // hence column 14. In IntegerTooLarge, 99999999999 is beyond the 2147483647 that a 32-bit int
    // can hold and must be refused, not cut down to fit. The override rows show how far the object
    // path reaches: it stops at B/Coin when the target is not found, and goes on to B/Coin/Sparkle
    // when the target exists but one of its fields is wrong.
    return {
        {"Syntax", R"({"name": "A",})", "bad.json: invalid JSON: parse error at line 1, column 14", true},
        {"RootNotObject", "[1]",
         R"(bad.json: expected an object node {"name": ..., "components": [...]}, got an array)"},
        {"UnknownNodeKey", R"({"name": "A", "childs": []})",
         R"(bad.json: A: unknown key "childs" (expected name, tag, active, transform, components, children or template))"},
        {"UnknownComponent", R"({"name": "Ball", "children": [{"name": "Trail", "components": [{"type": "Trial"}]}]})",
         R"(bad.json: Ball/Trail: unknown component type "Trial")"},
        {"ComponentWithoutType", R"({"name": "Ball", "components": [{"fields": {}}]})",
         R"(bad.json: Ball: field "components[0].type": missing: every component names its type)"},
        {"NumberGotText", Ball(R"("_speed": "abc")"), kTrail + R"("_speed": expected a number, got "abc")"},
        {"IntegerGotFraction", Ball(R"("_count": 2.5)"), kTrail + R"("_count": expected an integer, got 2.5)"},
        {"IntegerTooLarge", Ball(R"("_count": 99999999999)"),
         kTrail + R"("_count": expected an integer, got 99999999999)"},
        {"BoolGotNumber", Ball(R"("_flag": 1)"), kTrail + R"("_flag": expected true or false, got 1)"},
        {"UnknownField", Ball(R"("_sped": 1)"), kTrail + R"("_sped": unknown field of TestProbe)"},
        {"VectorTooShort", Ball(R"("_offset": [1])"), kTrail + R"("_offset": expected [x, y], got an array)"},
        {"BadColour", Ball(R"("_tint": "#ff00")"),
         kTrail + R"("_tint": expected [r, g, b], [r, g, b, a] or "#rrggbb[aa]", got "#ff00")"},
        {"ListGotObject", Ball(R"("_numbers": {"a": 1})"), kTrail + R"("_numbers": expected an array, got an object)"},
        {"ListElement", Ball(R"("_numbers": [1, true])"), kTrail + R"("_numbers[1]": expected an integer, got true)"},
        {"RecordUnknownField", Ball(R"("_settings": {"_gian": 2})"), kTrail + R"("_settings._gian": unknown field)"},
        {"RecordListField", Ball(R"("_settings": {"_points": [{"x": 1}, {"x": "left"}]})"),
         kTrail + R"("_settings._points[1].x": expected a number, got "left")"},
        {"PolyField", Ball(R"("_steps": [{"kind": "WaitStep"}, {"kind": "WaitStep", "_frames": "x"}])"),
         kTrail + R"("_steps[1]._frames": expected an integer, got "x")"},
        {"PolyUnknownField", Ball(R"("_step": {"kind": "WaitStep", "_frame": 2})"),
         kTrail + R"("_step._frame": unknown field of WaitStep)"},
        {"UnknownKind", Ball(R"("_step": {"kind": "Jump"})"),
         kTrail + R"("_step": unknown kind "Jump" of IStep (known: GroupStep, ShowStep, WaitStep))"},
        {"KindMissing", Ball(R"("_step": {"_frames": 1})"),
         kTrail + R"("_step": expected an object with a "kind" of IStep, got no "kind")"},
        {"RefNoObject", Ball(R"("_target": "Nowhere")"), kTrail + R"("_target": no object at path "Nowhere")"},
        {"RefWrongComponent", Ball(R"("_peer": {"ref": ".", "component": "TestMarker"})"),
         kTrail + R"("_peer": expected a reference to a TestProbe, got a TestMarker)"},
        {"RefMissingComponent", Ball(R"("_peer": "Arm")"), kTrail + R"("_peer": object "Arm" has no TestProbe)"},
        {"RefMissingId", Ball(R"("_any": {"ref": ".", "id": "nope"})"),
         kTrail + R"("_any": object "." has no component with id "nope")"},
        {"RefBadShape", Ball(R"("_target": 3)"),
         kTrail + R"("_target": expected null, an object path or {"ref": path, "component": type}, got 3)"},
        {"RefListElement", Ball(R"("_objects": ["Arm", "Leg"])"), kTrail + R"("_objects[1]": no object at path "Leg")"},
        {"TemplateMissing", Ball(R"("_fx": "templates/ghost")"),
         kTrail + R"("_fx": template "templates/ghost" not found (no file )" +
             ContentTest::FixtureFile("templates/ghost") + ")"},
        {"AssetPathClimbsOut", Ball(R"("_palette": "../secrets")"),
         kTrail + R"("_palette": bad asset path "../secrets": the path has an empty, "." or ".." part)"},
        {"TransformPosition", R"({"name": "Ball", "transform": {"position": [1, "x"]}})",
         R"(bad.json: Ball: field "transform.position": expected [x, y], got an array)"},
        {"DuplicateId", R"({"name": "B", "components": [{"type": "TestMarker", "id": "a"}, {"type": "TestMarker", "id": "a"}]})",
         R"(bad.json: B: field "components[1].id": id "a" is used twice on this object)"},
        {"NestedUnknownKey", R"({"name": "B", "children": [{"template": "templates/coin", "components": []}]})",
         R"(bad.json: B/Coin: unknown key "components" in a nested template (expected template, name, tag, active, transform or overrides))"},
        {"OverrideNoTarget", R"({"name": "B", "children": [{"template": "coin", "overrides": [{"ref": "Nope", "component": "TestMarker"}]}]})",
         R"(bad.json: B/Coin: field "overrides[0].ref": no object at path "Nope" in the nested template)"},
        {"OverrideField", R"({"name": "B", "children": [{"template": "coin", "overrides": [{"ref": "Sparkle", "component": "TestMarker", "fields": {"_value": []}}]}]})",
         R"(bad.json: B/Coin/Sparkle: field "_value": expected an integer, got an array)"},
        {"TooDeep", Deep(200), "bad.json: L/L/L", true},
    };
}

class ContentErrors : public ContentTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentErrors, OneClearErrorAndNothingLeftBehind) {
    const BadContent& c = GetParam();
    // Some rows nest this template, which would leave its prototype in the world. Loading it
    // before the count is taken means that only objects of the broken text itself can make the
    // count differ.
    ASSERT_NE(ResourceStore::Load("templates/coin"), nullptr);  // a cached prototype stays
    std::size_t before = World::ObjectCount();
    // Capturing starts after the coin has been loaded, so that the single line expected below can
    // come only from the broken text.
    LogCapture log;
    SceneObject* root = TemplateLoader::LoadText(c.text, "bad.json");
    EXPECT_EQ(root, nullptr);
    // Exactly one line: an inner fault must not be reported again by the levels around it. The
    // assertion also guards the access to Lines()[0].
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // rfind with a start position of 0 can match only at the very beginning, so a result of 0
    // means that the line starts with the expected text.
    if (c.prefixOnly)
        EXPECT_EQ(log.Lines()[0].text.rfind(c.message, 0), 0u) << log.Lines()[0].text;
    else
        EXPECT_EQ(log.Lines()[0].text, c.message);
    // By the time a bad field is found, parts of the tree may already exist. They have to be
    // destroyed again without a lifecycle call, which the empty Journal confirms.
    EXPECT_EQ(World::ObjectCount(), before);
    EXPECT_TRUE(Journal().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ContentErrors, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The TooDeep row above compares only the start of the logged line, so the reason is checked here.
// 200 levels are well over the limit of 128, and the limit makes such a file end in an ordinary
// error. The fault is looked for in err.message, and the full Text() is printed if it is not
// there.
TEST_F(TemplateLoading, TooDeepTreesAreRefusedWithTheirPlace) {
    ContentError err;
    EXPECT_EQ(TemplateLoader::Build(Deep(200), "bad.json", err), nullptr);
    EXPECT_NE(err.message.find("objects nested more than 128 deep"), std::string::npos) << err.Text();
}

}  // namespace
}  // namespace contenttest
