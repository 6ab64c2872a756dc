/*
 * Checks how a singleton component is found, created, duplicated and torn down, and how the main
 * manager carries a player's profile from one run to the next. The singleton tests write a
 * one-component template into a temporary content folder, so that Instance() has something to
 * build from, and count teardowns in a static that outlives the objects. The manager tests call
 * FirstInit(), then change focus or destroy the world, and look in the preferences store for what
 * was written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/content/resource_store.h"
#include "engine/content/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/saves.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace kelvane {

// A singleton that lives in a dotted namespace and counts its DeInit calls.
class TestSingleton : public SingletonSceneObject<TestSingleton> {
public:
    ENGINE_COMPONENT(TestSingleton)
    static constexpr const char* kFullTypeName = "Tests.Deep.TestSingleton";
    // Static, so the count can still be read after the object is gone. It also survives from test
    // to test, which is why SetUp() clears it.
    static inline int deinits = 0;
    static inline bool throwOnDeInit = false;

protected:
    // The count and the base call come before the throw, so a failing teardown is still counted
    // and the base part has already run when the exception leaves.
    void DeInit() override {
        ++deinits;
        SingletonSceneObject::DeInit();
        if (throwOnDeInit) throw std::runtime_error("boom");
    }
};
ENGINE_REGISTER_COMPONENT(TestSingleton);

}  // namespace kelvane

namespace {

using kelvane::MainManager;
using kelvane::Saves;
using kelvane::TestSingleton;

class Singletons : public testing_support::EngineTest {
protected:
    testing_support::TempFolder content;
    void SetUp() override {
        EngineTest::SetUp();
        // The folders follow the dots of kFullTypeName: Tests.Deep.TestSingleton is looked up as
        // Prefabs/Scripts/Tests/Deep/TestSingleton under templates.
        std::filesystem::create_directories(content.Path() + "/templates/Prefabs/Scripts/Tests/Deep");
        std::ofstream(content.File("templates/Prefabs/Scripts/Tests/Deep/TestSingleton.json"))
            << R"({"components": [{"type": "TestSingleton"}]})";
        engine::ResourceStore::SetContentRoot(content.Path());
        TestSingleton::deinits = 0;
        TestSingleton::throwOnDeInit = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The content root is shared by the whole process, so it must go back to the real content
        // once the temporary folder is no longer needed.
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
    }
};

TEST_F(Singletons, TryInstanceNeverCreatesInstanceCreatesFromTheTemplate) {
    EXPECT_EQ(TestSingleton::GetPathToTemplate(), "Prefabs/Scripts/Tests/Deep/TestSingleton");
    EXPECT_EQ(TestSingleton::TryInstance(), nullptr);
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
    TestSingleton* a = TestSingleton::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Tests.Deep.TestSingleton");
    EXPECT_EQ(TestSingleton::TryInstance(), a);
    EXPECT_EQ(a->Owner().GetScene(), engine::World::PersistentScene());
}

TEST_F(Singletons, ASecondCopyDestroysItselfAndFreeRunsDeInitOnce) {
    TestSingleton::FreeInstance();  // nothing registered: nothing happens
    EXPECT_EQ(TestSingleton::deinits, 0);
    TestSingleton* first = TestSingleton::Instance();
    auto* dup = engine::SceneObject::Create("dup");
    // The reference turns false when its object is destroyed. The raw pointer could not be tested
    // after AddComponent, because the duplicate is gone by then.
    engine::Ref<engine::SceneObject> rdup(dup);
    dup->AddComponent<TestSingleton>();
    EXPECT_FALSE(rdup);
    EXPECT_EQ(TestSingleton::Instance(), first);
    // Removing the duplicate must not count as a teardown of the registered instance.
    EXPECT_EQ(TestSingleton::deinits, 0);
    TestSingleton::FreeInstance();
    EXPECT_EQ(TestSingleton::deinits, 1);
    EXPECT_EQ(TestSingleton::TryInstance(), nullptr);
}

TEST_F(Singletons, DestroyedByTheEngineRunsDeInitAndAnErrorIsLogged) {
    TestSingleton* s = TestSingleton::Instance();
    TestSingleton::throwOnDeInit = true;
    engine::LogCapture log;
    // Destroys the owner directly instead of calling FreeInstance(). The exception has to end as
    // one logged error, and the instance must be unregistered all the same.
    engine::SceneObject::DestroyImmediate(&s->Owner());
    EXPECT_EQ(TestSingleton::deinits, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 1);
    EXPECT_EQ(TestSingleton::TryInstance(), nullptr);
}

TEST_F(Singletons, MissingTemplateLeavesTheInstanceEmpty) {
    // This folder is never created, so the template cannot be found.
    engine::ResourceStore::SetContentRoot(content.File("nowhere"));
    engine::LogCapture log;
    EXPECT_EQ(TestSingleton::Instance(), nullptr);
    EXPECT_EQ(engine::World::ObjectCount(), 0u);
}

class MainManagerTest : public testing_support::GameTest {};

TEST_F(MainManagerTest, FirstRunResetsCurrencyOnceAndFocusLossSaves) {
    Saves::SoftCurrency().SetValue(777);
    MainManager::FirstInit();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    MainManager* mm = MainManager::Instance();
    ASSERT_NE(mm, nullptr);
    EXPECT_FALSE(mm->GetProfile().Data().FirstRun());
    EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
    EXPECT_FALSE(engine::PrefsStore::HasKey("Kelvane_ProfileData"));  // nothing saved yet
    // Gaining focus writes nothing; the save comes with the loss of focus below.
    engine::World::SendApplicationFocus(true);
    EXPECT_FALSE(engine::PrefsStore::HasKey("Kelvane_ProfileData"));
    engine::World::SendApplicationFocus(false);
    EXPECT_NE(engine::PrefsStore::GetString("Kelvane_ProfileData").find("\"_firstRun\":false"),
              std::string::npos);

    // A later run: the stored profile says it ran before; the currency is left alone.
    Saves::SoftCurrency().SetValue(40);
    Relaunch();
    MainManager::FirstInit();
    EXPECT_EQ(Saves::SoftCurrency().Value(), 40);
}

TEST_F(MainManagerTest, ShutdownSavesTheProfile) {
    MainManager::FirstInit();
    MainManager::Instance()->GetProfile().Data().SetLevel(7);
    // No focus change happens in this test, so level 7 can reach the store only through the
    // teardown.
    engine::World::DestroyAll();
    EXPECT_NE(engine::PrefsStore::GetString("Kelvane_ProfileData").find("\"_level\":7"),
              std::string::npos);
}

}  // namespace
