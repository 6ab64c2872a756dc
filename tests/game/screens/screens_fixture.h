#pragma once
// A game test world for the screens: content from tests/fixtures/screens, a portrait
// screen, and the skeleton asset "anims/pop" for the skeletal animation components (its
// animations: "pop", 1.5 s, with the events "burst" at 0.5 s and "shake" at 1 s; "idle", 1 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/skeleton_data.h"
#include "engine/content/content_error.h"
#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "tests/engine/anim/json_record_reader.h"
#include "tests/support/game_fixture.h"

namespace screens_test {

/// The fixture skeleton "anims/pop" (assets/anims/pop.json), read once.
inline const engine::SkeletonData& PopSkeleton() {
    static const engine::SkeletonData data = [] {
        std::vector<std::string> errors;
        auto d = anim_test::LoadRecordFile<engine::SkeletonData>(
            KELVANE_FIXTURES_DIR "/screens/assets/anims/pop.json", &errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return d;
    }();
    return data;
}

class ScreensTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        engine::RenderSystem::Shutdown();
        GameTest::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/screens");
        engine::AnimAssetSource<engine::SkeletonData>::SetLoader(
            [](const std::string& path) -> const engine::SkeletonData* {
                return path == "anims/pop" ? &PopSkeleton() : nullptr;
            });
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::AnimAssetSource<engine::SkeletonData>::SetLoader(nullptr);
        engine::RenderSystem::Shutdown();
        engine::ResourceStore::SetContentRoot(KELVANE_CONTENT_DIR);
        engine::Log::SetConsoleEnabled(true);
    }

    /// Builds a template from JSON text and puts a copy into play (awake).
    engine::SceneObject* Make(const std::string& json) {
        engine::ContentError err;
        engine::SceneObject* prototype = engine::TemplateLoader::Build(json, "test.json", err);
        EXPECT_NE(prototype, nullptr) << err.Text();
        if (!prototype) return nullptr;
        engine::SceneObject* copy = engine::Instantiate(prototype);
        engine::SceneObject::DestroyImmediate(prototype);
        return copy;
    }
};

}  // namespace screens_test
