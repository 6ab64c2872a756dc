#pragma once
// A clean headless world for the board pieces: fresh preferences, the shipped content,
// recorded haptics, real Box2D, and builders for small boards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/object_spawner.h"
#include "tests/support/temp_folder.h"

namespace pieces_test {

/// 1/64 s frames: sums of frame times are exact in binary, so "after 1 s" is one frame.
inline constexpr float kFrame = 1.0f / 64.0f;

class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        engine::Log::SetConsoleEnabled(false);  // faults are checked through LogCapture
        engine::DataFolder::SetOverride(_data.Path());
        ASSERT_TRUE(engine::PrefsStore::Open(_data.Path()));
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        haptics = &engine::Haptics::UseRecording();
    }
    void TearDown() override {
        Clean();
        engine::PrefsStore::Close();
        engine::Haptics::SetBackend(nullptr);
        engine::DataFolder::SetOverride("");
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }
    static void Clean() {
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
    }

    /// Runs n frames of kFrame seconds through the whole frame loop.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::World::Frame(dt);
    }
    /// Runs frames until the game clock has advanced by the seconds.
    static void Seconds(double s) {
        const double until = engine::Time::GetTime() + s;
        while (engine::Time::GetTime() < until - 1e-9) engine::World::Frame(kFrame);
    }

    /// A copy of a shipped template at a world position.
    static engine::SceneObject* Place(const std::string& path, engine::Vector2 at = {}) {
        engine::SceneObject* o = engine::InstantiateFromPath(path);
        if (o) o->GetTransform().SetPosition(at);
        return o;
    }
    /// A static box (a floor or a wall).
    static engine::SceneObject* Wall(engine::Vector2 at, engine::Vector2 size) {
        auto* o = engine::SceneObject::Create("Wall");
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return o;
    }
    /// A ball spawned by a spawner of the shipped ball at the given place.
    static kelvane::BallObject* SpawnBall(engine::Vector2 at) {
        auto* spawner = engine::SceneObject::Create("Spawner")->AddComponent<kelvane::ObjectSpawner>();
        spawner->GetTransform().SetPosition(at);
        spawner->Objects().push_back({"templates/gameplay/ball"});
        return dynamic_cast<kelvane::BallObject*>(spawner->SpawnObject());
    }

    engine::RecordingHaptics* haptics = nullptr;

private:
    testing_support::TempFolder _data;
};

/// Copies the shipped content and the files under tests/fixtures/pieces into a fresh
/// content folder, so that fixture assets can refer to shipped templates and skins.
class MixedContent {
public:
    MixedContent() {
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        for (const char* dir : {"templates", "assets"})
            fs::copy(fs::path(KELVANE_CONTENT_DIR) / dir, fs::path(_dir.Path()) / dir, options);
        fs::copy(fs::path(KELVANE_FIXTURES_DIR) / "pieces", _dir.Path(), options);
        engine::ResourceStore::SetContentRoot(_dir.Path());
    }
    ~MixedContent() { engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR); }
    MixedContent(const MixedContent&) = delete;
    MixedContent& operator=(const MixedContent&) = delete;

private:
    testing_support::TempFolder _dir;
};

}  // namespace pieces_test
