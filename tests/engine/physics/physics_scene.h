#pragma once
// A clean engine for each physics test, with builders for the usual bodies and a component
// that writes down every contact notice its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace physics_test {

/// Records the contact notices of its object, in order.
class NoticeLog : public engine::Component {
public:
    struct Entry {
        std::string kind;  // "trigger+", "trigger-", "collision+", "collision-"
        engine::Ref<engine::Collider2D> other;
        engine::Collision2D collision;
    };
    std::vector<Entry> entries;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind ? 1 : 0;
        return n;
    }
    const Entry* First(const std::string& kind) const {
        for (const auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        entries.push_back({"trigger+", &other, {}});
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        entries.push_back({"trigger-", &other, {}});
    }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        entries.push_back({"collision+", c.collider, c});
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        entries.push_back({"collision-", c.collider, c});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Clean();
    }
    void TearDown() override {
        Clean();
        engine::Log::SetConsoleEnabled(true);
    }
    static void Clean() {
        engine::World::Reset();
        engine::Statics::ResetAll();
        engine::Time::Reset();
    }

    /// Runs frames of 1/60 s through the whole frame loop.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Frame(1.0f / 60.0f);
    }
    /// Runs frames of exactly one fixed step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::World::Frame(engine::Time::FixedDeltaTime());
    }

    /// A dynamic ball with a circle collider.
    static engine::SceneObject* Ball(engine::Vector2 at, float radius = 0.25f,
                                     const char* name = "Ball") {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::Rigidbody2D>();
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    /// A body-less (static) box.
    static engine::SceneObject* Box(engine::Vector2 at, engine::Vector2 size, float rotation = 0.0f,
                                    const char* name = "Box") {
        auto* o = engine::SceneObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetRotation(rotation);
        o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return o;
    }
    /// A static box that is a trigger.
    static engine::SceneObject* Zone(engine::Vector2 at, engine::Vector2 size,
                                     const char* name = "Zone") {
        auto* o = Box(at, size, 0.0f, name);
        o->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        return o;
    }
    static NoticeLog* Listen(engine::SceneObject* o) { return o->AddComponent<NoticeLog>(); }
    static engine::Rigidbody2D* Rb(engine::SceneObject* o) {
        return o->GetComponent<engine::Rigidbody2D>();
    }
};

}  // namespace physics_test
