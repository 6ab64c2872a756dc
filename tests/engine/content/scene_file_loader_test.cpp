/*
 * Checks how scene files become live scenes when World is asked for them by name. A load first
 * builds all objects with their fields and references, and only then wakes the roots one after
 * another; the Journal records the lifecycle calls so that the tests can compare their order. A
 * load that is not additive unloads the previous scene, and a scene that cannot be built leaves
 * nothing behind. SceneFileLoader::ReadAhead must not change these results, since it only prepares
 * a file for a later load of that name.
 */
#include "engine/content/scene_file_loader.h"

#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace contenttest {
namespace {

using namespace engine;
using Lines = std::vector<std::string>;

class SceneFiles : public ContentTest {};

TEST_F(SceneFiles, LoadBuildsEveryObjectBeforeWakingTheRootsInOrder) {
    Scene* scene = World::LoadScene("Board");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Board");
    EXPECT_EQ(World::ActiveScene(), scene);
    auto roots = scene->GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* manager = SceneObject::Find("Manager");
    SceneObject* basket = SceneObject::Find("Basket");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(basket, nullptr);
    auto* rec = manager->GetComponent<TestRecorder>();
    // This reference runs from one root to another, so it can be set only once both roots exist.
    EXPECT_EQ(rec->_peer.Get(), basket->GetComponent<TestRecorder>());
    EXPECT_EQ(rec->seenPeerValueAtAwake, 20);  // a later root's fields were set before
    EXPECT_EQ(Journal(), (Lines{"Manager.Awake", "Manager.OnEnable", "Basket.Awake", "Basket.OnEnable"}));
    SceneObject* coin = SceneObject::Find("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetScene(), scene);
    EXPECT_EQ(coin->GetTransform().Position(), (Vector2{1, 1}));
    EXPECT_EQ(coin->GetComponent<TestMarker>()->_next->Owner().Name(), "Sparkle");
}

TEST_F(SceneFiles, LoadingAnotherSceneUnloadsTheFirst) {
    ASSERT_NE(World::LoadScene("Board"), nullptr);
    // Drops the entries of the first load, so that the list below holds only what the switch of
    // scenes causes.
    Journal().clear();
    Scene* menu = World::LoadScene("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SceneObject::Find("Manager"), nullptr);
    EXPECT_NE(SceneObject::Find("MenuRoot"), nullptr);
    // Each root of the old scene leaves before the new scene's first Awake.
    EXPECT_EQ(Journal(), (Lines{"Manager.OnDisable", "Manager.OnDestroy", "Basket.OnDisable", "Basket.OnDestroy",
                                "MenuRoot.Awake", "MenuRoot.OnEnable"}));
}

TEST_F(SceneFiles, AsyncLoadAndUnloadCompleteAtTheEndOfTheFrame) {
    ASSERT_NE(World::LoadScene("Menu"), nullptr);
    auto op = World::LoadSceneAsync("Board", true);
    EXPECT_FALSE(op->isDone);
    // The call only queues the load: until World::Frame has run, nothing of Board exists.
    EXPECT_EQ(SceneObject::Find("Manager"), nullptr);
    World::Frame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_NE(SceneObject::Find("Manager"), nullptr);
    EXPECT_NE(SceneObject::Find("MenuRoot"), nullptr);  // additive

    // Unloading is queued in the same way, and it removes only the named scene, so Manager stays.
    auto unload = World::UnloadSceneAsync("Menu");
    World::Frame(0.02f);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(SceneObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(World::GetSceneByName("Menu"), nullptr);
    EXPECT_NE(SceneObject::Find("Manager"), nullptr);
}

TEST_F(SceneFiles, BadSceneFailsCleanlyWithItsContentError) {
    LogCapture log;
    EXPECT_EQ(World::LoadScene("BadRef", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, FixtureFile("scenes/BadRef") +
                                             R"(: Lonely: field "_peer": no object at path "Nobody")"),
              1);
    // One unresolved reference gives up the whole scene. Waking comes after building, so no
    // lifecycle call has been made by then and the Journal stays empty.
    EXPECT_EQ(World::GetSceneByName("BadRef"), nullptr);
    EXPECT_EQ(World::ObjectCount(), 0u);
    EXPECT_TRUE(Journal().empty());

    auto op = World::LoadSceneAsync("Missing");
    World::Frame(0.02f);
    // A failed load still counts as done, so code that waits for isDone does not wait forever and
    // must look at failed as well.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(log.Count(LogLevel::Error, FixtureFile("scenes/Missing") + ": file not found"), 1);
    // "Missing" is a well-formed name without a file, which is a different error from a malformed
    // name. The path below is refused for its form, even though the template it leads to exists.
    EXPECT_EQ(log.Count(LogLevel::Error, "bad scene name"), 0);
    EXPECT_EQ(World::LoadScene("../templates/coin"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad scene name \"../templates/coin\""), 1);
}

TEST_F(SceneFiles, AReadAheadSceneBuildsAsOneReadAtLoadAndOnlyForItsName) {
    LogCapture log;
    SceneFileLoader::ReadAhead("Board");
    Scene* board = World::LoadScene("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetRootObjects().size(), 2u);
    EXPECT_EQ(Journal(), (Lines{"Manager.Awake", "Manager.OnEnable", "Basket.Awake", "Basket.OnEnable"}));
    EXPECT_EQ(SceneObject::Find("Manager")->GetComponent<TestRecorder>()->_peer.Get(),
              SceneObject::Find("Basket")->GetComponent<TestRecorder>());

    // Another scene's load reads its own file; the one read ahead waits for its turn.
    SceneFileLoader::ReadAhead("Menu");
    // Menu is held ready at this point, yet Board must be built from its own file, and Menu must
    // still load correctly afterwards.
    ASSERT_NE(World::LoadScene("Board"), nullptr);
    EXPECT_EQ(SceneObject::Find("MenuRoot"), nullptr);
    ASSERT_NE(World::LoadScene("Menu"), nullptr);
    EXPECT_NE(SceneObject::Find("MenuRoot"), nullptr);

    SceneFileLoader::ReadAhead("Missing");
    EXPECT_EQ(World::LoadScene("Missing", true), nullptr);
    // Reading ahead and loading both meet the missing file, but together they may log it only
    // once.
    EXPECT_EQ(log.Count(LogLevel::Error, FixtureFile("scenes/Missing") + ": file not found"), 1);
}

}  // namespace
}  // namespace contenttest
