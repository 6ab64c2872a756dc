#pragma once
// A clean engine plus a fresh data folder with an open preferences store: what game code
// needs to run in a test.
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/saves.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class GameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_FALSE(data.Path().empty());
        engine::DataFolder::SetOverride(data.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(data.Path()));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
    }
    /// Quits and starts again on the same data folder: objects destroyed as at shutdown,
    /// the store written and reopened, cached values dropped.
    void Relaunch() {
        engine::World::Reset();
        engine::PrefsStore::Close();
        engine::Statics::ResetAll();
        ASSERT_TRUE(engine::PrefsStore::Open(data.Path()));
    }

    TempFolder data;
};

}  // namespace testing_support
