/*
 * Sets up and takes down the global engine state around each test and offers helpers to add
 * shapes, run frames and read pixels. World, time, statics, log, media root and render system are
 * reached through static calls, so whatever one test leaves there could reach the next. A test
 * makes its shapes, calls Frame to have them drawn, and only then reads the target. Expected
 * colours pass through C32, so comparisons are made on 8-bit channels.
 */
#pragma once
// A headless world with an offscreen target and a camera, for the render tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/media_path.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"

namespace kelvane_test {

inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kBlue{0, 0, 1, 1};
// Becomes (51, 102, 153) in 8 bits, so it differs from black and from the test colours in each
// check.
inline constexpr engine::Color kBackground{0.2f, 0.4f, 0.6f, 1};

inline engine::Color32 C32(engine::Color c) {
    return engine::Color32::From(c);
}

class RenderTest : public ::testing::Test {
protected:
    // A 9:16 target; the camera shows 10 units of height, so 16 pixels per unit.
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 160;

    void SetUp() override {
        // The world is reset before the render system starts, because a reset drops the hook that
        // draws each frame.
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
        engine::Log::SetConsoleEnabled(false);
        _root = engine::MediaPath::Root();
        ASSERT_TRUE(engine::RenderSystem::InitOffscreen(kWidth, kHeight));
        camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->Owner().SetTag("MainCamera");
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(kBackground);
    }

    void TearDown() override {
        engine::RenderSystem::Shutdown();
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
        // Puts back the root saved in SetUp, as a test may have pointed it at a temporary folder.
        engine::MediaPath::SetRoot(_root);
        engine::Font::ClearCache();
        engine::Log::SetConsoleEnabled(true);
    }

    engine::ShapeRenderer* MakeShape(const std::string& name, engine::EShape shape,
                                     engine::Vector2 pos, engine::Color color) {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(pos);
        auto* s = o->AddComponent<engine::ShapeRenderer>();
        s->SetShape(shape);
        s->SetColor(color);
        return s;
    }

    /// One frame of play, ending in the render pass.
    void Frame(float dt = 1.0f / 60.0f) { engine::World::Frame(dt); }

    engine::Renderer& Target() { return *engine::RenderSystem::GetRenderer(); }

    /// The pixel under a world point.
    engine::Color32 PixelAt(engine::Vector2 world) {
        // Screen y grows upwards while ReadPixel counts rows from the top, hence the flip. World
        // (0, 3) is 80 + 48 = 128 up, which is row 160 - 1 - 128 = 31. With 90 pixels of width, x
        // must stay within about 2.8 of the centre.
        engine::Vector2 s = camera->WorldToScreenPoint(world);
        return Target().ReadPixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    engine::Camera* camera = nullptr;

private:
    std::string _root;
};

}  // namespace kelvane_test
