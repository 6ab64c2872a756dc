/*
 * Checks the developer log: DevLogger::Log adds a line to one shared text of at most eight lines,
 * and the enabled loggers copy that text to the label on their object. The expected texts count on
 * the shared log being empty when a test starts.
 */
#include "game/foundation/dev_logger.h"

#include <gtest/gtest.h>

#include "engine/content/instantiate.h"
#include "engine/content/template_loader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "tests/support/engine_fixture.h"

namespace {

using kelvane::DevLogger;

class DevLoggerTest : public testing_support::EngineTest {};

TEST_F(DevLoggerTest, KeepsTheEightNewestLinesStartingFromOneEmptyLine) {
    DevLogger::Log("one");
    EXPECT_EQ(DevLogger::CurrentLog(), "\none");  // the empty log counts as an empty line
    // These seven and "one" make eight lines, so the empty first line is the ninth and drops out.
    for (const char* line : {"l2", "l3", "l4", "l5", "l6", "l7", "l8"}) DevLogger::Log(line);
    EXPECT_EQ(DevLogger::CurrentLog(), "one\nl2\nl3\nl4\nl5\nl6\nl7\nl8");  // empty line gone
    DevLogger::Log("l9");
    EXPECT_EQ(DevLogger::CurrentLog(), "l2\nl3\nl4\nl5\nl6\nl7\nl8\nl9");
}

TEST_F(DevLoggerTest, EveryLabelShowsTheLogUntilItsLoggerIsDestroyed) {
    engine::ContentError err;
    engine::SceneObject* proto = engine::TemplateLoader::Build(
        R"({"name": "Log", "active": false, "components": [{"type": "Label"},
             {"type": "DevLogger", "fields": {"gameLogText": ""}}]})",
        "log.json", err);
    ASSERT_NE(proto, nullptr) << err.message;
    // The template is inactive and so are its copies, which lets a line be logged before either
    // logger is enabled.
    engine::SceneObject* a = engine::Instantiate(proto, nullptr);
    engine::SceneObject* b = engine::Instantiate(proto, nullptr);
    auto* labelA = a->GetComponent<engine::Label>();
    auto* labelB = b->GetComponent<engine::Label>();
    DevLogger::Log("before");
    a->SetActive(true);  // enabling shows the current log at once
    EXPECT_EQ(labelA->Text(), "\nbefore");
    b->SetActive(true);
    DevLogger::Log("after");
    EXPECT_EQ(labelA->Text(), "\nbefore\nafter");
    EXPECT_EQ(labelB->Text(), labelA->Text());
    // Destroys the logger alone. Its label lives on, so the text it stopped at can still be read.
    engine::SceneObject::DestroyImmediate(a->GetComponent<DevLogger>());
    DevLogger::Log("gone");
    EXPECT_EQ(labelA->Text(), "\nbefore\nafter");
    EXPECT_EQ(labelB->Text(), "\nbefore\nafter\ngone");
    engine::SceneObject::DestroyImmediate(proto);
}

}  // namespace
