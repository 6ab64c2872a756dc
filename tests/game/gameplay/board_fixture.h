#pragma once
// A clean headless world for the board-piece tests: fresh clocks, statics and preferences,
// recorded haptics, and boards built from the JSON files under tests/fixtures/gameplay.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_error.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "tests/support/temp_folder.h"

namespace gameplay_test {

class BoardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Clean();
        engine::WallClock::UseVirtual(63'900'000'000.0);
        ASSERT_FALSE(dir.Path().empty());
        engine::DataFolder::SetOverride(dir.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(dir.Path()));
        haptics = &engine::Haptics::UseRecording();
    }
    void TearDown() override {
        Clean();
        engine::Haptics::SetBackend(nullptr);
        engine::PrefsStore::Close();
        engine::DataFolder::SetOverride("");
        engine::WallClock::SetSource(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }
    static void Clean() {
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
    }

    /// Builds the fixture board tests/fixtures/gameplay/<name>.json, not yet in play, so a
    /// test may change its authored values first; Play() puts it in play.
    static engine::SceneObject* Build(const std::string& name) {
        const std::string file = std::string(KELVANE_FIXTURES_DIR) + "/gameplay/" + name + ".json";
        const std::string text = testing_support::TempFolder::ReadFile(file);
        engine::ContentError err;
        engine::SceneObject* root = engine::TemplateLoader::Build(text, file, err);
        EXPECT_NE(root, nullptr) << err.Text();
        return root;
    }
    static engine::SceneObject* Play(engine::SceneObject* root) {
        if (root) engine::SceneObject::EnterScene({root});
        return root;
    }
    static engine::SceneObject* Spawn(const std::string& name) { return Play(Build(name)); }

    /// The object at a path below root ("A/Hole"); fails the test when missing.
    static engine::SceneObject& At(engine::SceneObject* root, const std::string& path) {
        engine::Transform* t = root->GetTransform().Find(path);
        if (!t) ADD_FAILURE() << "no object " << path;
        return t ? t->Owner() : *root;
    }
    template <typename T>
    static T* Get(engine::SceneObject* root, const std::string& path) {
        T* c = At(root, path).template GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    /// Runs n frames of dt seconds, advancing the virtual wall clock with them.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            engine::WallClock::Advance(dt);
            engine::World::Frame(dt);
        }
    }
    /// Runs frames until done() holds (checked after each frame), at most maxFrames; true
    /// when it held.
    template <typename F>
    static bool FramesUntil(F done, int maxFrames, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1, dt);
            if (done()) return true;
        }
        return false;
    }

    testing_support::TempFolder dir;
    engine::RecordingHaptics* haptics = nullptr;
};

}  // namespace gameplay_test
