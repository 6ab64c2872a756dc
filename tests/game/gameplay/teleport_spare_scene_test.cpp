// A seamless teleport's spare ball lives in the board's own scene, so it stays when the
// scene that was active while the board was made (the loading screen's) goes.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/teleport_object.h"
#include "game/gameplay/teleports_controller.h"
#include "tests/game/gameplay/board_fixture.h"

namespace {

using kelvane::BallObject;
using kelvane::TeleportObject;

class TeleportSpareScene : public gameplay_test::BoardTest {};

TEST_F(TeleportSpareScene, SparesStayWhenTheActiveSceneIsUnloaded) {
    engine::World::SetSceneLoader([](engine::Scene&, const std::string&) { return true; });
    engine::Scene* front = engine::World::LoadScene("Front");
    engine::Scene* back = engine::World::LoadScene("Back", true);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(engine::World::ActiveScene(), front);

    // The board is made in the scene behind, while the front one stays active.
    engine::World::SetActiveScene(back);
    engine::SceneObject* root = Spawn("teleport_board");
    engine::World::SetActiveScene(front);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetScene(), back);
    auto* a = Get<TeleportObject>(root, "A");
    auto* b = Get<TeleportObject>(root, "B");
    root->GetComponent<kelvane::TeleportsController>()->Init(Get<BallObject>(root, "Ball"), {a, b});

    for (TeleportObject* hole : {a, b}) {
        ASSERT_NE(hole->SpareBall(), nullptr);
        EXPECT_EQ(hole->SpareBall()->Owner().GetScene(), back) << hole->Owner().Name();
    }
    EXPECT_EQ(engine::World::ActiveScene(), front) << "making the spares changed the active scene";

    engine::World::UnloadSceneAsync("Front");
    Frames(2);
    EXPECT_NE(a->SpareBall(), nullptr);
    EXPECT_NE(b->SpareBall(), nullptr);
}

}  // namespace
