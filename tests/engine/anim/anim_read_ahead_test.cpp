// A scene read ahead has the skeletons its components name read on the helper thread too,
// so that building the scene finds them read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>

#include "engine/anim/anim_asset_files.h"
#include "engine/anim/anim_asset_source.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/content_path.h"
#include "engine/content/scene_file_loader.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Told when the helper has run every listener added before it on a scene read ahead.
std::mutex g_doneMutex;
std::promise<void>* g_done = nullptr;

void TellDone(const nlohmann::json&) {
    std::lock_guard lock(g_doneMutex);
    if (g_done) {
        g_done->set_value();
        g_done = nullptr;
    }
}

class AnimReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("kelvane-anim-ahead-" + std::to_string(::getpid()));
        fs::create_directories(_root / "scenes");
        fs::create_directories(_root / "assets" / "anims");
        _oldRoot = ContentPath::Root();
        ContentPath::SetRoot(_root.string());
        AnimAssetFiles::Install();
    }
    void TearDown() override {
        ContentPath::SetRoot(_oldRoot);
        fs::remove_all(_root);
    }
    void Write(const fs::path& rel, const std::string& text) {
        std::ofstream(_root / rel) << text;
    }
    fs::path _root;
    std::string _oldRoot;
};

TEST_F(AnimReadAhead, ReadsTheSkeletonsTheScenesComponentsNameWhileTheSceneIsRead) {
    const fs::path shipped = fs::path(KELVANE_CONTENT_DIR) / "assets" / "anims" / "loading.json";
    fs::copy_file(shipped, _root / "assets" / "anims" / "spin.json");
    fs::copy_file(shipped, _root / "assets" / "anims" / "other.json");
    // The skeleton is named deep in the tree: a child's component.
    Write("scenes/Show.json", R"([{"name": "Root", "children": [{"name": "Spinner",
        "components": [{"type": "AnyGraphic", "fields": {"_skeletonFile": "anims/spin"}}]}]}])");

    AnimAssetFiles::ReadAheadWithScenes();
    AnimAssetFiles::ReadAheadWithScenes();  // once is enough
    static std::once_flag once;
    std::call_once(once, [] { SceneFileLoader::OnReadAhead(&TellDone); });
    std::promise<void> done;
    {
        std::lock_guard lock(g_doneMutex);
        g_done = &done;
    }
    SceneFileLoader::ReadAhead("Show");
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

    // Both files go: the one the scene names was read already, the other was not.
    fs::remove(_root / "assets" / "anims" / "spin.json");
    fs::remove(_root / "assets" / "anims" / "other.json");
    const SkeletonData* spin = AnimAssetSource<SkeletonData>::Load("anims/spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(AnimAssetSource<SkeletonData>::Load("anims/spin"), spin);
    EXPECT_EQ(AnimAssetSource<SkeletonData>::Load("anims/other"), nullptr);
    AnimAssetFiles::ForgetFailures();
}

}  // namespace
