#pragma once
// A fresh data folder and an open preferences store for each test; statics cleared.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(false);  // faults are checked through LogCapture
        ASSERT_FALSE(dir.Path().empty());
        engine::DataFolder::SetOverride(dir.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(dir.Path()));
    }
    void TearDown() override {
        engine::Statics::ResetAll();
        engine::Log::SetConsoleEnabled(true);
        engine::DataFolder::SetOverride("");
        engine::WallClock::SetSource(nullptr);
    }
    /// Quits and starts again: the store is written and closed as at shutdown, every cached
    /// value is dropped, and the store is opened again from the file.
    void Restart() {
        engine::PrefsStore::Close();
        engine::Statics::ResetAll();
        ASSERT_TRUE(engine::PrefsStore::Open(dir.Path()));
    }
    /// The preferences file as it is on disk once every flushed snapshot was written
    /// (discarded when missing or unreadable).
    nlohmann::json Disk() const {
        engine::PrefsStore::WaitForWrites();
        return nlohmann::json::parse(TempFolder::ReadFile(dir.File("prefs.json")), nullptr, false);
    }

    TempFolder dir;
};

}  // namespace testing_support
