#pragma once
// A clean engine for each test: no objects, clocks at zero, statics cleared.
#include <gtest/gtest.h>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::WallClock::UseVirtual(63'900'000'000.0);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::WallClock::SetSource(nullptr);
    }
    /// Runs n frames of 1/60 s, advancing the virtual wall clock with them.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::WallClock::Advance(dt);
            engine::World::Frame(dt);
        }
    }
};

}  // namespace testing_support
