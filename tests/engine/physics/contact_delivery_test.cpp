// The less common shapes of a delivery: a side with receivers on two objects and several on
// each, a receiver gone before the exit, a handler that switches its own collider off while
// the enter is still being delivered. Each runs for a trigger and for a solid collider.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics/physics_scene.h"

using namespace engine;
using physics_test::NoticeLog;
using physics_test::PhysicsTest;

namespace {

// Switches the given collider off from inside the enter notice it hears.
class SwitchOffOnEnter : public Component {
public:
    Collider2D* target = nullptr;
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override { Enter(); }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    void OnCollisionEnter2D(const Collision2D&) override { Enter(); }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }

private:
    void Enter() {
        ++enters;
        if (target) target->SetEnabled(false);
    }
};

// A static box (the pad) and a weightless body whose circle collider sits on a child object,
// so the body's side has receivers on two objects.
struct Scene {
    SceneObject* pad = nullptr;
    SceneObject* body = nullptr;
    SceneObject* shell = nullptr;
    std::vector<Ref<NoticeLog>> padLogs, shellLogs, bodyLogs;
};

struct DeliveryCase {
    const char* name;
    bool trigger;
    /// Runs after the scene is built and before the first step.
    std::function<void(Scene&)> beforeEnter;
    /// Runs after the enter was delivered, before the body is lifted away.
    std::function<void(Scene&)> beforeExit;
    /// Notices ("+" enter, "-" exit) each live log of the pad and of the body's side got.
    std::vector<std::string> padHeard, shellHeard, bodyHeard;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactDeliveryTest : public PhysicsTest, public ::testing::WithParamInterface<DeliveryCase> {
protected:
    Scene Build(bool trigger) {
        Scene s;
        s.pad = Box({0, 0}, {4, 1}, 0.0f, "Pad");
        s.pad->GetComponent<BoxCollider2D>()->SetIsTrigger(trigger);
        s.body = SceneObject::Create("Body");
        s.body->GetTransform().SetPosition({0, 0.6f});
        s.body->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        s.shell = SceneObject::Create("Shell", &s.body->GetTransform());
        s.shell->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        for (int i = 0; i < 2; ++i) {
            s.padLogs.emplace_back(Listen(s.pad));
            s.shellLogs.emplace_back(Listen(s.shell));
        }
        s.bodyLogs.emplace_back(Listen(s.body));
        return s;
    }

    // What a live log heard, as "+" and "-"; each collision record is checked on the way.
    static std::string Heard(const NoticeLog& log, const Collider2D* other, bool trigger) {
        std::string out;
        for (const auto& e : log.entries) {
            const bool enter = e.kind.back() == '+';
            out += enter ? "+" : "-";
            EXPECT_EQ(e.kind.rfind(trigger ? "trigger" : "collision", 0), 0u) << e.kind;
            EXPECT_EQ(e.other.Get(), other);
            if (trigger) continue;
            EXPECT_EQ(e.collision.collider.Get(), other);
            if (enter) {
                EXPECT_GE(e.collision.ContactCount(), 1);
                EXPECT_NEAR(e.collision.normal.Magnitude(), 1.0f, 1e-4f);
            } else {
                EXPECT_EQ(e.collision.ContactCount(), 0);
            }
        }
        return out;
    }

    static void Expect(const std::vector<Ref<NoticeLog>>& logs,
                       const std::vector<std::string>& heard, const Collider2D* other,
                       bool trigger, const char* side) {
        ASSERT_EQ(logs.size(), heard.size()) << side;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            if (!logs[i]) continue;  // destroyed on purpose
            EXPECT_EQ(Heard(*logs[i], other, trigger), heard[i]) << side << " log " << i;
        }
    }
};

TEST_P(ContactDeliveryTest, EachReceiverHearsWhatItsCaseSays) {
    const DeliveryCase& c = GetParam();
    Scene s = Build(c.trigger);
    if (c.beforeEnter) c.beforeEnter(s);
    Steps(2);
    if (c.beforeExit) c.beforeExit(s);
    Rb(s.body)->SetPosition({0, 20});  // lifted well clear of the pad
    Steps(3);

    auto* padCollider = s.pad->GetComponent<Collider2D>();
    auto* shellCollider = s.shell->GetComponent<Collider2D>();
    Expect(s.padLogs, c.padHeard, shellCollider, c.trigger, "pad");
    Expect(s.shellLogs, c.shellHeard, padCollider, c.trigger, "shell");
    Expect(s.bodyLogs, c.bodyHeard, padCollider, c.trigger, "body");

    // Nothing more arrives later, and the world still works: back on the pad, it touches
    // again unless its pad was switched off.
    Rb(s.body)->SetPosition({0, 0.6f});
    Steps(2);
    EXPECT_EQ(shellCollider->IsTouching(*padCollider), padCollider->IsActiveAndEnabled());
}

std::vector<DeliveryCase> Cases() {
    std::vector<DeliveryCase> out;
    for (bool trigger : {true, false}) {
        out.push_back({trigger ? "TriggerSeveralReceivers" : "CollisionSeveralReceivers", trigger,
                       nullptr, nullptr, {"+-", "+-"}, {"+-", "+-"}, {"+-"}});
        // The pad's first log goes between enter and exit: the others still hear the exit.
        out.push_back({trigger ? "TriggerReceiverDestroyed" : "CollisionReceiverDestroyed",
                       trigger, nullptr,
                       [](Scene& s) {
                           SceneObject::DestroyImmediate(s.padLogs[0].Get());
                           EXPECT_FALSE(s.padLogs[0]);
                       },
                       {"", "+-"}, {"+-", "+-"}, {"+-"}});
        // The shell's first log is switched off before the enter: it hears neither the
        // enter nor, as it never heard one, the exit.
        out.push_back({trigger ? "TriggerReceiverSwitchedOff" : "CollisionReceiverSwitchedOff",
                       trigger,
                       [](Scene& s) { s.shellLogs[0]->SetEnabled(false); }, nullptr,
                       {"+-", "+-"}, {"", "+-"}, {"+-"}});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContactDeliveryTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A handler that switches its own collider off inside the enter: the pair ends at once, so
// the exit reaches exactly those who heard the enter by then, and those after the handler
// hear nothing. Which side hears first depends on the pair's order, so the test checks
// what holds either way.
class SwitchOffInEnterTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SwitchOffInEnterTest, ExitGoesToThoseWhoHeardTheEnter) {
    const bool trigger = GetParam();
    SceneObject* pad = Box({0, 0}, {4, 1}, 0.0f, "Pad");
    auto* padCollider = pad->GetComponent<BoxCollider2D>();
    padCollider->SetIsTrigger(trigger);
    auto* switcher = pad->AddComponent<SwitchOffOnEnter>();
    switcher->target = padCollider;
    auto* late = Listen(pad);  // after the switcher on the pad
    SceneObject* ball = Ball({0, 0.6f});
    Rb(ball)->SetGravityScale(0.0f);
    auto* ballLog = Listen(ball);
    auto* ballLate = Listen(ball);

    Steps(2);
    EXPECT_EQ(switcher->enters, 1);
    EXPECT_EQ(switcher->exits, 1) << "its own exit, at once";
    EXPECT_TRUE(late->entries.empty()) << "the pair ended before its turn";
    const std::string kind = trigger ? "trigger" : "collision";
    for (NoticeLog* log : {ballLog, ballLate}) {
        // The ball's side heard either nothing (the pad went first) or the enter and its exit.
        ASSERT_TRUE(log->entries.empty() || log->entries.size() == 2u);
        if (log->entries.empty()) continue;
        EXPECT_EQ(log->entries[0].kind, kind + "+");
        EXPECT_EQ(log->entries[1].kind, kind + "-");
    }
    EXPECT_EQ(ballLog->entries.size(), ballLate->entries.size());
    EXPECT_FALSE(ball->GetComponent<Collider2D>()->IsTouching(*padCollider));

    Steps(5);
    EXPECT_EQ(switcher->enters, 1);
    EXPECT_EQ(switcher->exits, 1);
    EXPECT_TRUE(late->entries.empty());
    EXPECT_LE(ballLog->entries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwitchOffInEnterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Trigger" : "Collision"; });

}  // namespace
