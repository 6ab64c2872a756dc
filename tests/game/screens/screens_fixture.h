#pragma once
// A game test world for the screens: content from tests/fixtures/screens, a portrait
// screen, and the skeleton "anims/pop" (animations "pop", 1.5 s, with the events "burst" at
// 0.5 s and "shake" at 1 s; and "idle", 1 s) for the skeletal animation components.
#include <gtest/gtest.h>

#include <string>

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
#include "tests/support/game_fixture.h"

namespace screens_test {

/// The skeleton every skeletal animation of these tests loads as "anims/pop".
inline const engine::SkeletonData& PopSkeleton() {
    static const engine::SkeletonData data = [] {
        engine::SkeletonData d;
        d.name = "pop";
        engine::BoneData root;
        root.name = "root";
        d.bones.push_back(root);
        engine::SkeletonAnimationData pop;
        pop.name = "pop";
        pop.duration = 1.5f;
        pop.events = {{0.5f, "burst"}, {1.0f, "shake"}};
        d.animations.push_back(pop);
        engine::SkeletonAnimationData idle;
        idle.name = "idle";
        idle.duration = 1.0f;
        d.animations.push_back(idle);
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
