/*
 * Checks where spawned copies land, which parent they get and how a bad template list is reported.
 * MakeSpawner builds a spawner on an object of its own, and the tests then call SpawnObject or
 * Init on it. The parent is the spawn transform if one was set, else the object holding the
 * LevelPlace component, else none. Errors are read through a LogCapture created just before the
 * call under test.
 */
#include "game/gameplay/object_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/gameplay/spawn_object_base.h"
#include "pieces_fixture.h"

using engine::Vector2;
using kelvane::ObjectSpawner;
using pieces_test::PiecesTest;

namespace {

constexpr const char* kInvalidError = "Can't start spawning. Some params are invalid";

/// Marks the board's place in the game scene under the name the spawner looks for.
class PlaceMarker : public engine::Component {
public:
    ENGINE_COMPONENT_AS("LevelPlace")
};

using SpawnerTest = PiecesTest;

// Each path becomes one entry of the spawner's list, in order and unchecked, so an empty path
// gives the missing entry that the validity cases need.
ObjectSpawner* MakeSpawner(std::vector<std::string> paths, Vector2 at = {}) {
    auto* s = engine::SceneObject::Create("Spawner")->AddComponent<ObjectSpawner>();
    s->GetTransform().SetPosition(at);
    for (auto& p : paths) s->Objects().push_back({p});
    return s;
}

TEST_F(SpawnerTest, CopiesGoUnderTheSpawnPlaceAtTheSpawnersPosition) {
    auto* place = engine::SceneObject::Create("Board");
    // The parent stands away from the spawner so that world and local positions differ: a copy at
    // world (1, 2) sits at (-4, -3) under it.
    place->GetTransform().SetPosition({5.0f, 5.0f});
    ObjectSpawner* spawner = MakeSpawner({"templates/gameplay/ball"}, {1.0f, 2.0f});
    spawner->SetSpawnTransform(place);

    for (int i = 0; i < 3; ++i) {
        kelvane::SpawnObjectBase* spawned = spawner->SpawnObject();
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->Owner().Name(), "original");
        EXPECT_EQ(spawned->GetTransform().Parent(), &place->GetTransform());
        EXPECT_EQ(spawned->GetTransform().Position(), (Vector2{1.0f, 2.0f}));
    }
    EXPECT_EQ(place->GetTransform().ChildCount(), 3);
}

TEST_F(SpawnerTest, WithoutASpawnPlaceTheLevelPlaceIsUsedElseTheTopLevel) {
    ObjectSpawner* spawner = MakeSpawner({"templates/gameplay/ball"});
    // This copy has to be spawned before any LevelPlace exists. It also shows that a failed search
    // is not remembered, since the next spawn finds the place created in between.
    kelvane::SpawnObjectBase* loose = spawner->SpawnObject();
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetTransform().Parent(), nullptr);

    auto* levelPlace = engine::SceneObject::Create("LevelPlace");
    levelPlace->AddComponent<PlaceMarker>();
    kelvane::SpawnObjectBase* placed = spawner->SpawnObject();
    EXPECT_EQ(placed->GetTransform().Parent(), &levelPlace->GetTransform());
    // The place found is remembered, even when another one appears.
    engine::SceneObject::Create("Other")->AddComponent<PlaceMarker>();
    EXPECT_EQ(spawner->SpawnObject()->GetTransform().Parent(), &levelPlace->GetTransform());
}

struct ValidityCase {
    std::vector<std::string> paths;
    bool valid;
};

class SpawnerValidity : public PiecesTest, public ::testing::WithParamInterface<ValidityCase> {};

TEST_P(SpawnerValidity, InitLogsOnlyForAnEmptyListOrAMissingEntry) {
    ObjectSpawner* spawner = MakeSpawner(GetParam().paths);
    engine::LogCapture log;
    spawner->Init();
    // A bad list must log the error exactly once, however many entries it has.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, kInvalidError), GetParam().valid ? 0 : 1);
    EXPECT_EQ(spawner->Objects().size(), GetParam().paths.size());  // changes nothing
}

// The same template listed twice is valid; one empty entry spoils a list even when the others are
// good.
INSTANTIATE_TEST_SUITE_P(
    Lists, SpawnerValidity,
    ::testing::Values(ValidityCase{{}, false}, ValidityCase{{"templates/gameplay/ball"}, true},
                      ValidityCase{{"templates/gameplay/ball", ""}, false},
                      ValidityCase{{"templates/gameplay/ball", "templates/gameplay/ball"}, true}));

TEST_F(SpawnerTest, SpawningFromAnEmptyListLogsAndReturnsNothing) {
    ObjectSpawner* spawner = MakeSpawner({});
    engine::LogCapture log;
    EXPECT_EQ(spawner->SpawnObject(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
