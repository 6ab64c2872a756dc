/*
 * Checks how World runs frame hooks and posted work, above all when a callback changes the lists
 * it is run from. Each test registers callbacks that write into locals, drives World::Frame by
 * hand and compares the record after each frame. The callbacks hold those locals by reference, so
 * the record shows exactly which frame ran what.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine_fixture.h"

using engine::FramePhase;
using engine::World;

namespace {

class WorldHooks : public testing_support::EngineTest {};

TEST_F(WorldHooks, HooksAddedOrRemovedWhileRunningTakeEffectSafely) {
    std::vector<std::string> calls;
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    // The hook reads its own number through a reference, because AddHook returns it only after the
    // lambda has been built.
    int self = 0, later = 0, added = 0;
    self = World::AddHook(FramePhase::Input, [&, token](float) {
        World::RemoveHook(self);
        World::RemoveHook(later);
        // Still running: its own captures live until it returns.
        calls.push_back("self " + std::to_string(*token));
        // Expected to stay silent in the frame that adds it: the first comparison holds only "self
        // 7".
        added = World::AddHook(FramePhase::Input, [&](float) { calls.push_back("added"); });
    });
    // From here the hook's captured copy is the sole owner, so watch expires exactly when the
    // hook's function is destroyed.
    token.reset();
    later = World::AddHook(FramePhase::Input, [&](float) { calls.push_back("later"); });
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 7"}));
    EXPECT_TRUE(watch.expired()) << "a removed hook's function goes once it returns";
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 7", "added"}));
    World::RemoveHook(added);
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(WorldHooks, ResetFromAHookDropsTheOtherHooksAtOnce) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    bool expiredInside = false;
    int others = 0;
    World::AddHook(FramePhase::Input, [&](float) {
        World::Reset();
        expiredInside = watch.expired();
    });
    // Registered second, so it is still due in this frame when the first hook resets the world.
    World::AddHook(FramePhase::Input, [&others, token](float) { ++others; });
    token.reset();
    World::Frame(1.0f / 60.0f);
    EXPECT_TRUE(expiredInside);
    EXPECT_EQ(others, 0);
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(others, 0);
}

// Work posted from other threads runs on the frame's thread at the next MainThread phase,
// each once and in the order posted; work posted by posted work waits for the next frame.
TEST_F(WorldHooks, PostedWorkRunsOnceInOrderAtTheNextFrame) {
    std::vector<int> ran;
    const std::thread::id main = std::this_thread::get_id();
    bool onMain = true;
    std::thread poster([&] {
        for (int i = 0; i < 50; ++i)
            World::Post([&, i] {
                onMain = onMain && std::this_thread::get_id() == main;
                ran.push_back(i);
            });
    });
    // Joining first makes all 50 posts complete before the frame and lets ran be read without a
    // race.
    poster.join();
    EXPECT_TRUE(ran.empty());
    World::Frame(1.0f / 60.0f);
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(onMain);

    World::Post([&] { World::Post([&] { ran.push_back(100); }); });
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(ran.size(), 50u);
    World::Frame(1.0f / 60.0f);
    ASSERT_EQ(ran.size(), 51u);
    EXPECT_EQ(ran.back(), 100);
    World::Frame(1.0f / 60.0f);
    EXPECT_EQ(ran.size(), 51u);
}

}  // namespace
