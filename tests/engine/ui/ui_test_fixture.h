#pragma once
// A clean engine with a portrait screen and helpers to build canvases and feed touches the
// way the input layer does: queued touches reach the event system in the frame's Input phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace kelvane_test {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RenderSystem::Shutdown();
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetFallbackSize(1080, 1920);
        InstallInputHook();
    }

    void TearDown() override {
        engine::RenderSystem::Shutdown();
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
        engine::Screen::SetFallbackSize(1080, 1920);
        engine::Log::SetConsoleEnabled(true);
    }

    /// The hook that hands queued touches to the event system; again after World::Reset().
    void InstallInputHook() {
        engine::World::AddHook(engine::FramePhase::Input, [this](float) {
            std::vector<QueuedTouch> touches;
            touches.swap(_queued);
            for (const QueuedTouch& t : touches)
                engine::EventSystem::ProcessPointer(t.finger, t.phase, t.position);
        });
    }

    /// A root canvas (reference 1080 x 1920) with the sorting order.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* o = engine::SceneObject::Create(name);
        o->AddComponent<engine::RectTransform>();
        auto* c = o->AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    /// A UI object under the parent, placed by anchors, pivot, position and size.
    engine::RectTransform* MakeRect(const std::string& name, engine::Component& parent,
                                    engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                    engine::Vector2 pivot, engine::Vector2 position,
                                    engine::Vector2 size) {
        auto* o = engine::SceneObject::Create(name, &parent.GetTransform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->Set(anchorMin, anchorMax, pivot, position, size);
        return rt;
    }

    /// An image pinned to the parent's centre, offset by `position`, of the size.
    engine::Image* MakeImage(const std::string& name, engine::Component& parent,
                             engine::Vector2 position, engine::Vector2 size,
                             engine::Color color = engine::Color::White()) {
        auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        auto* img = rt->Owner().AddComponent<engine::Image>();
        img->SetColor(color);
        return img;
    }

    /// A button (image + button) pinned to the parent's centre, counting its clicks.
    engine::Button* MakeButton(const std::string& name, engine::Component& parent,
                               engine::Vector2 position, engine::Vector2 size, int* clicks) {
        auto* img = MakeImage(name, parent, position, size);
        auto* b = img->Owner().AddComponent<engine::Button>();
        if (clicks) b->OnClick().AddListener([clicks] { ++*clicks; });
        return b;
    }

    /// Queues a touch for the next frame's Input phase.
    void Touch(int finger, engine::EPointerPhase phase, engine::Vector2 screen) {
        _queued.push_back({finger, phase, screen});
    }
    /// A press and release at one point, delivered in one frame.
    void Tap(int finger, engine::Vector2 screen) {
        Touch(finger, engine::EPointerPhase::Began, screen);
        Touch(finger, engine::EPointerPhase::Ended, screen);
        Frame();
    }

    /// One frame of 1/60 s.
    void Frame(float dt = 1.0f / 60.0f) { engine::World::Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

private:
    struct QueuedTouch {
        int finger;
        engine::EPointerPhase phase;
        engine::Vector2 position;
    };
    std::vector<QueuedTouch> _queued;
};

}  // namespace kelvane_test
