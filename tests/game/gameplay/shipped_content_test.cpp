// Every template and asset shipped under content/ loads, and every template can be put in a
// scene and played for a while, without one error in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/content/content_path.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "game/foundation/dev_mode.h"
#include "game/store/i_item_settings.h"
#include "pieces_fixture.h"

namespace fs = std::filesystem;
using pieces_test::PiecesTest;

namespace {

/// Content paths ("templates/gameplay/ball") of the JSON files under content/<folder>.
std::vector<std::string> Shipped(const std::string& folder) {
    std::vector<std::string> out;
    const fs::path root(KELVANE_CONTENT_DIR);
    for (const auto& e : fs::recursive_directory_iterator(root / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    return out;
}

std::string ErrorsOf(const engine::LogCapture& log) {
    std::string out;
    for (const auto& l : log.Lines())
        if (l.level == engine::LogLevel::Error) out += l.text + "\n";
    return out;
}

using ShippedContentTest = PiecesTest;

TEST_F(ShippedContentTest, EveryAssetLoadsAndItsPicturesExist) {
    const auto assets = Shipped("assets");
    ASSERT_FALSE(assets.empty());
    engine::LogCapture log;
    for (const auto& path : assets) {
        // Animation data are plain records read by the animation layer; their own test
        // loads every one of them.
        if (path.rfind("assets/anims/", 0) == 0) continue;
        engine::Asset* a = engine::AssetStore::Load(path);
        EXPECT_NE(a, nullptr) << path;
        if (const auto* item = dynamic_cast<kelvane::IItemSettings*>(a); item && item->Sprite()) {
            EXPECT_TRUE(fs::exists(fs::path(KELVANE_CONTENT_DIR) / item->Sprite()->Path())) << path;
        }
    }
    EXPECT_EQ(ErrorsOf(log), "");
}

TEST_F(ShippedContentTest, EveryTemplateLoadsAndPlaysInAScene) {
    const auto templates = Shipped("templates");
    ASSERT_FALSE(templates.empty());
    auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->Owner().SetTag("MainCamera");
    engine::LogCapture log;
    float x = -2.0f;
    for (const auto& path : templates) {
        SCOPED_TRACE(path);
        // Singletons come from Instance(), once; a board may have made one already.
        if (path.rfind("templates/Prefabs/Scripts/", 0) == 0) continue;
        // The developer panels' templates name components only the developer build has.
        if (!kelvane::DevMode::On && path.rfind("templates/dev/", 0) == 0) continue;
        engine::SceneObject* copy = engine::InstantiateFromPath(path);
        ASSERT_NE(copy, nullptr);
        copy->GetTransform().SetPosition({x, 0.0f});
        x += 0.8f;
    }
    Frames(120);
    EXPECT_EQ(ErrorsOf(log), "");
}

}  // namespace
