/*
 * Checks that a tree of scene objects saved as template text keeps its fields and references. One
 * test loads a template, saves it, builds a second tree from the text and saves that too, so a
 * loss shows as differing text or a changed field. The others use probes made in code to look at
 * single saved values and at the listing of field names and types.
 */
#include "engine/content/template_saver.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/list_visitor.h"
#include "engine/content/resource_store.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"

namespace contenttest {
namespace {

using namespace engine;

class TemplateSaving : public ContentTest {};

TEST_F(TemplateSaving, SavedTreeLoadsBackToTheSameFieldsAndReferences) {
    SceneObject* original = ResourceStore::Load("templates/probe_full");
    ASSERT_NE(original, nullptr);
    std::string text = TemplateSaver::SaveText(*original);
    ContentError err;
    SceneObject* again = TemplateLoader::Build(text, "saved.json", err);
    ASSERT_NE(again, nullptr) << err.Text() << "\n" << text;
    // Saving the reloaded tree gives the same text: nothing was lost or changed.
    EXPECT_EQ(TemplateSaver::SaveText(*again), text);

    auto* p = again->GetComponent<TestProbe>();
    EXPECT_EQ(p->_label, "лево");
    EXPECT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_tint, original->GetComponent<TestProbe>()->_tint);
    EXPECT_EQ(p->_objects[3]->GetTransform().LocalPosition(), (Vector2{5, 0}));  // "Coin#2"
    // Index 1 is the second TestMarker on Arm, so the saved reference has to tell apart components
    // of one type on the same object.
    EXPECT_EQ(p->_any.Get(), again->GetTransform().Find("Arm")->Owner().GetComponents<TestMarker>()[1]);
    EXPECT_EQ(dynamic_cast<ShowStep*>(p->_step.get())->_objects[0]->Name(), "Hand");
    SceneObject::DestroyImmediate(again);
}

TEST_F(TemplateSaving, FloatsAreWrittenShortAndReferencesOutsideAsNull) {
    SceneObject* root = SceneObject::CreateDetached("Root");
    SceneObject* other = SceneObject::CreateDetached("Other");
    auto* p = static_cast<TestProbe*>(root->AttachComponent(std::make_unique<TestProbe>(), false));
    // Widened to double, 0.1f would print as 0.10000000149011612; the saved text must stay 0.1.
    p->_speed = 0.1f;
    p->_target = other;
    p->_peer = p;
    LogCapture log;
    // root is the limit of what is saved. other lies outside it, so _target becomes null with one
    // warning, while _peer is on root itself and gets an empty path plus its component type.
    auto fields = TemplateSaver::SaveFields(*p, root);
    EXPECT_EQ(fields["_speed"].dump(), "0.1");
    EXPECT_TRUE(fields["_target"].is_null());
    EXPECT_EQ(fields["_peer"].dump(), R"({"ref":"","component":"TestProbe"})");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"_target\" refers outside the saved objects"), 1);
}

TEST_F(TemplateSaving, ListNamesAndTypesOfFields) {
    TestProbe p;
    p._step = std::make_unique<WaitStep>();
    auto fields = ListVisitor::Of(p);
    auto type = [&](const std::string& name) {
        for (auto& f : fields)
            if (f.name == name) return f.type;
        return std::string("(absent)");
    };
    EXPECT_EQ(fields.front().name, "_count");
    EXPECT_EQ(type("_count"), "int");
    EXPECT_EQ(type("_tint"), "Color");
    EXPECT_EQ(type("_mode"), "int");
    EXPECT_EQ(type("_target"), "Ref<SceneObject>");
    EXPECT_EQ(type("_peer"), "Ref<TestProbe>");
    EXPECT_EQ(type("_objects"), "list");
    // "[]" names a list's element, listed even while the list is empty; a dot steps into a record.
    EXPECT_EQ(type("_objects[]"), "Ref<SceneObject>");
    EXPECT_EQ(type("_switches[]"), "bool");
    EXPECT_EQ(type("_settings"), "record");
    EXPECT_EQ(type("_settings._points[]"), "record");
    EXPECT_EQ(type("_settings._points[].y"), "float");
    // The type of the object held now follows the declared interface, and its own fields, such as
    // _frames, are listed under it.
    EXPECT_EQ(type("_step"), "poly<IStep>: WaitStep");
    EXPECT_EQ(type("_step._frames"), "int");
    EXPECT_EQ(type("_steps[]"), "poly<IStep>");
    EXPECT_EQ(type("_fx"), "TemplateRef<SceneObject>");
    EXPECT_EQ(type("_palette"), "AssetRef<TestPalette>");
    EXPECT_TRUE(p._objects.empty());  // listing changes nothing
}

}  // namespace
}  // namespace contenttest
