/*
 * Runs the Sandbox scene from the shipped content with real input, physics and animation. One test
 * taps the screen through the event system to switch between two panels. The other lets the scene
 * run by itself and watches balls fall into a counting zone and an animated hand spawn particle
 * bursts. Each test loads the scene afresh, and teardown resets the input and physics state the
 * tests share.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_asset_files.h"
#include "engine/content/resource_store.h"
#include "engine/content/scene_file_loader.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "game/sandbox/trigger_counter.h"
#include "game/screens/ui.h"
#include "tests/support/engine_fixture.h"

namespace {

class SandboxScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::SceneFileLoader::Install();
        engine::AnimAssetFiles::Install();
        // Without this link the scripted finger would not reach the buttons, as the taps here go
        // through input and not through Button::Press.
        engine::EventSystem::ConnectToInput();
        ASSERT_NE(engine::World::LoadScene("Sandbox"), nullptr);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::PhysicsWorld::Reset();
        EngineTest::TearDown();
    }
    // Down and up fall in separate frames so that the tap is seen as a press followed by a
    // release; the extra frame lets the panels react.
    void Tap(engine::Vector2 at) {
        fingers.Down(0, at);
        Frames(1);
        fingers.Up(0, at);
        Frames(2);
    }
    engine::ScriptedInput fingers;
};

TEST_F(SandboxScene, TheButtonOpensTheSecondPanelAndCloseBringsTheFirstBack) {
    Frames(2);
    ASSERT_NE(kelvane::UI::Instance(), nullptr);
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), 1);
    // The button sits at the bottom centre of the 1080 x 1920 reference canvas.
    const engine::Vector2 button{540, 185};
    Tap(button);
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), 5);
    EXPECT_TRUE(engine::SceneObject::Find("PanelTwo"));
    // The same point is tapped again: with the second panel open, it is that panel's close button
    // that takes the tap.
    Tap(button);
    EXPECT_EQ(kelvane::UI::Instance()->CurrentPanelId(), 1);
    EXPECT_EQ(engine::SceneObject::Find("PanelTwo"), nullptr);  // hidden again
}

TEST_F(SandboxScene, BallsReachTheZoneAndTheHandsTapEventSpawnsABurst) {
    std::size_t mostParticleSystems = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // A burst may be gone by the last frame, so the peak over all 150 frames is kept instead
        // of a final count.
        mostParticleSystems = std::max(
            mostParticleSystems, engine::SceneObject::FindObjectsOfType<engine::ParticleSystem>().size());
    }
    // The fountain is one; every "tap" event of the hand adds a short-lived burst.
    EXPECT_GE(mostParticleSystems, 2u);
    auto* zone = engine::SceneObject::FindObjectOfType<kelvane::TriggerCounter>();
    ASSERT_NE(zone, nullptr);
    EXPECT_GE(zone->Count(), 1);
}

}  // namespace
