// The coin effect: particles pulled into their target by their age cubed, dying on arrival
// with a pulse of the target, at most fifty steered, and the coin counter's icon found on
// the interface when no target is authored.
#include "game/win/win_screen_particles_fx.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/reward_screens_fixture.h"

namespace {

using engine::Particle;
using engine::ParticleSystem;
using engine::Vector2;
using kelvane::WinScreenParticlesFx;

// A world-space effect at the origin flying to "Icon" at (10, 0), whose scale is 2 on x:
// the offset (0.5, 1) moves the point to (11, 2).
constexpr const char* kWorldEffect = R"({
  "name": "Stage",
  "children": [
    {"name": "Icon", "transform": {"position": [10, 0], "scale": [2, 2]}},
    {"name": "Fx", "components": [
      {"type": "ParticleSystem", "id": "coins", "fields": {
        "_playOnAwake": false, "_emissionRate": 0, "_simulationSpace": 1}},
      {"type": "WinScreenParticlesFx", "fields": {
        "target": "Icon", "offset": [0.5, 1], "particleSystem1": {"ref": "Fx", "id": "coins"}}}]}
  ]
})";

Particle Aged(Vector2 at, float age) {
    Particle p;
    p.position = at;
    p.startLifetime = 10.0f;
    p.remainingLifetime = 10.0f * (1.0f - age);
    return p;
}

class CoinParticlesTest : public testing_support::RewardScreensTest {
protected:
    void SetUp() override {
        RewardScreensTest::SetUp();
        stage = Build(std::string(kWorldEffect));
        fx = stage->GetTransform().Find("Fx")->Owner().GetComponent<WinScreenParticlesFx>();
        ps = fx->GetComponent<ParticleSystem>();
        icon = &stage->GetTransform().Find("Icon")->Owner();
    }
    /// One frame in which the system does not move its particles: only the effect does.
    void Step() {
        ps->SetGravityModifier(0.0f);
        Frames(1);
    }
    std::vector<Particle> Live() const {
        std::vector<Particle> out;
        ps->GetParticles(out);
        return out;
    }

    engine::SceneObject* stage = nullptr;
    WinScreenParticlesFx* fx = nullptr;
    ParticleSystem* ps = nullptr;
    engine::SceneObject* icon = nullptr;
};

TEST_F(CoinParticlesTest, PointIsTheTargetMovedByTheOffsetTimesItsScale) {
    EXPECT_EQ(fx->Target(), icon);
    EXPECT_NEAR(fx->TargetPos().x, 11.0f, 1e-4);
    EXPECT_NEAR(fx->TargetPos().y, 2.0f, 1e-4);
}

TEST_F(CoinParticlesTest, ParticlesArePulledByTheirAgeCubed) {
    ps->SetParticles({Aged({1, 2}, 0.0f), Aged({1, 2}, 0.5f), Aged({-9, 2}, 0.8f)}, 3);
    Step();
    const std::vector<Particle> live = Live();
    ASSERT_EQ(live.size(), 3u);
    const float dt = engine::Time::DeltaTime();
    auto expected = [&](Vector2 from, float ageBefore) {
        const float age = ageBefore + dt / 10.0f;  // the system aged it this frame first
        return Vector2::Lerp(from, {11, 2}, age * age * age);
    };
    EXPECT_NEAR(live[0].position.x, expected({1, 2}, 0.0f).x, 1e-4);  // barely moves at birth
    EXPECT_NEAR(live[1].position.x, expected({1, 2}, 0.5f).x, 1e-4);
    EXPECT_NEAR(live[2].position.x, expected({-9, 2}, 0.8f).x, 1e-4);
    EXPECT_NEAR(live[2].position.y, 2.0f, 1e-4);
    for (const Particle& p : live) EXPECT_GT(p.remainingLifetime, 0.0f);
    // No arrival: the target only eases from its own scale towards 1.
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 2.0f + (1.0f - 2.0f) * dt * 20.0f, 1e-4);
}

TEST_F(CoinParticlesTest, ArrivalKillsTheParticleAndPulsesTheTarget) {
    icon->GetTransform().SetLocalScale({1, 1});
    // Within sqrt(0.1) of the point after the pull: it arrives. The other stays far.
    ps->SetParticles({Aged({11.2f, 2.1f}, 0.2f), Aged({0, 0}, 0.2f)}, 2);
    Step();
    std::vector<Particle> live = Live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_LE(live[0].remainingLifetime, 0.0f);
    EXPECT_GT(live[1].remainingLifetime, 0.0f);
    // Jumped to 1.5 and already eased by one frame: 1.5 + (1 - 1.5) * dt * 20.
    const float k = engine::Time::DeltaTime() * 20.0f;
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.5f + (1.0f - 1.5f) * k, 1e-4);
    Step();
    EXPECT_EQ(Live().size(), 1u);  // gone at the system's next step
    float last = icon->GetTransform().LocalScale().x;
    for (int i = 0; i < 30; ++i) {
        Step();
        const float now = icon->GetTransform().LocalScale().x;
        EXPECT_LE(now, last);
        last = now;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3);
}

TEST_F(CoinParticlesTest, AtMostFiftyParticlesSurvive) {
    std::vector<Particle> many;
    for (int i = 0; i < 80; ++i) many.push_back(Aged({-20.0f, static_cast<float>(i)}, 0.1f));
    ps->SetParticles(many, 80);
    ASSERT_EQ(ps->ParticleCount(), 80);
    Step();
    const std::vector<Particle> live = Live();
    ASSERT_EQ(live.size(), 50u);
    EXPECT_NEAR(live[49].position.y, 49.0f, 0.5f);  // the first fifty, in order
}

TEST_F(CoinParticlesTest, TargetScaleIsRestoredWhenTheEffectStops) {
    icon->GetTransform().SetLocalScale({1, 1});
    ps->SetParticles({Aged({11, 2}, 0.5f)}, 1);
    Step();
    ASSERT_GT(icon->GetTransform().LocalScale().x, 1.0f);
    fx->Owner().SetActive(false);
    EXPECT_EQ(icon->GetTransform().LocalScale(), Vector2(1, 1));
}

// On the interface: no authored target, so the coin counter's icon is taken, and the point
// is its rectangle's middle in the particle units of the effect's graphic.
constexpr const char* kCanvasEffect = R"({
  "name": "Canvas",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [
    {"name": "Counter", "components": [
       {"type": "RectTransform", "fields": {"_anchorMin": [0, 1], "_anchorMax": [0, 1], "_pivot": [0, 1],
                                             "_anchoredPosition": [40, -40], "_sizeDelta": [300, 100]}},
       {"type": "SoftCurrencyCounter", "fields": {"_text": "Counter/Value", "_icon": "Counter/Icon"}}],
     "children": [
       {"name": "Icon", "components": [{"type": "RectTransform", "fields": {
          "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5], "_pivot": [0, 0.5],
          "_anchoredPosition": [0, 0], "_sizeDelta": [80, 80]}}, {"type": "Image"}]},
       {"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]},
    {"name": "Fx", "active": false, "components": [
       {"type": "RectTransform", "fields": {"_anchoredPosition": [0, -300]}},
       {"type": "ParticleSystem", "id": "coins", "fields": {"_playOnAwake": false, "_emissionRate": 0}},
       {"type": "ParticleGraphic", "fields": {"_scale": 100}},
       {"type": "WinScreenParticlesFx", "fields": {"particleSystem1": {"ref": "Fx", "id": "coins"}}}]}
  ]
})";

TEST_F(CoinParticlesTest, WithoutATargetTheCoinCountersIconIsTaken) {
    engine::SceneObject* canvas = Build(std::string(kCanvasEffect));
    engine::SceneObject& fxObject = canvas->GetTransform().Find("Fx")->Owner();
    engine::SceneObject& iconObject = canvas->GetTransform().Find("Counter/Icon")->Owner();
    fxObject.SetActive(true);
    auto* effect = fxObject.GetComponent<WinScreenParticlesFx>();
    EXPECT_EQ(effect->Target(), &iconObject);
    // The icon's middle: 40 + 40 units from the left, 40 + 50 units below the top.
    const Vector2 screen =
        fxObject.GetComponent<engine::ParticleGraphic>()->ParticleToScreen(effect->TargetPos());
    EXPECT_NEAR(screen.x, 80.0f, 0.01f);
    EXPECT_NEAR(screen.y, 1920.0f - 90.0f, 0.01f);
}

}  // namespace
