// Particles on a canvas: the graphic runs its particle system (out of the world's pass),
// maps particle units onto the canvas and draws each live particle there.
#include "engine/ui/particle_graphic.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_component.h"
#include "ui_test_fixture.h"

namespace {

using engine::Particle;
using engine::ParticleGraphic;
using engine::ParticleSystem;
using engine::Vector2;

class ParticleGraphicTest : public kelvane_test::UITest {
protected:
    static constexpr int kW = 270, kH = 480;  // a quarter of the reference: 4 units a pixel

    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    /// An effect pinned at `position` from the canvas centre; the system is added first, as
    /// content lists it, and bursts `count` particles when it plays.
    ParticleGraphic* MakeEffect(Vector2 position, int count, bool playOnAwake = true) {
        engine::RectTransform* rt =
            MakeRect("Fx", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {100, 100});
        auto* ps = rt->Owner().AddComponent<ParticleSystem>();
        ps->SetPlayOnAwake(playOnAwake);
        ps->SetLoop(false);
        ps->SetDuration(1.0f);
        ps->SetEmissionRate(0.0f);
        ps->SetBursts({engine::ParticleBurst{0.0f, count, 1, 0.0f}});
        ps->SetStartLifetime({0.5f, 0.5f});
        ps->SetStartSpeed({0.0f, 0.0f});
        auto* g = rt->Owner().AddComponent<ParticleGraphic>();
        if (!playOnAwake) ps->Stop();
        return g;
    }
    static bool InWorldPass(const engine::RendererComponent* r) {
        for (const auto* e : engine::RendererComponent::EnabledRenderers())
            if (e == r) return true;
        return false;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(ParticleGraphicTest, RunsItsSystemOutsideTheWorldPass) {
    ParticleGraphic* g = MakeEffect({0, 0}, 6);
    ParticleSystem* ps = g->System();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->Enabled());
    EXPECT_FALSE(InWorldPass(ps));
    EXPECT_TRUE(ps->IsPlaying());
    Frame();
    EXPECT_EQ(ps->ParticleCount(), 6);
    Frames(35);  // a lifetime of 0.5 s has passed
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Switched off and on: cleared, then played again.
    g->Owner().SetActive(false);
    EXPECT_FALSE(ps->IsPlaying());
    g->Owner().SetActive(true);
    Frame();
    EXPECT_EQ(ps->ParticleCount(), 6);
    g->Owner().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleGraphicTest, ParticleUnitsSpanScaleCanvasUnitsFromThePivotAndOffset) {
    ParticleGraphic* g = MakeEffect({100, -200}, 0);
    g->SetScale(50.0f);
    g->SetOffset({20, 40});
    // The canvas is 1080 x 1920 units on a 1080 x 1920 screen: a unit is a pixel.
    const Vector2 origin = g->ParticleToScreen({0, 0});
    EXPECT_NEAR(origin.x, 540 + 100 + 20, 1e-3);
    EXPECT_NEAR(origin.y, 960 - 200 + 40, 1e-3);
    const Vector2 p = g->ParticleToScreen({2, -1});
    EXPECT_NEAR(p.x, origin.x + 100, 1e-3);
    EXPECT_NEAR(p.y, origin.y - 50, 1e-3);
    const Vector2 back = g->ScreenToParticle({300, 1500});
    const Vector2 again = g->ParticleToScreen(back);
    EXPECT_NEAR(again.x, 300, 1e-3);
    EXPECT_NEAR(again.y, 1500, 1e-3);
}

TEST_F(ParticleGraphicTest, DrawsEachLiveParticleAtItsPlaceOverTheWorld) {
    engine::Screen::SetFallbackSize(kW, kH);
    ASSERT_TRUE(engine::RenderSystem::InitOffscreen(kW, kH));
    ParticleGraphic* g = MakeEffect({0, 0}, 0, false);
    ParticleSystem* ps = g->System();
    ps->SetStartColor({{1, 0, 0, 1}, {1, 0, 0, 1}});
    Particle a;
    a.position = {2, 3};  // 200, 300 canvas units right and up of the centre
    a.size = 0.4f;        // 40 units across: 10 pixels
    a.color = {1, 0, 0, 1};
    a.remainingLifetime = a.startLifetime = 10.0f;
    Particle dead = a;
    dead.position = {-2, -3};
    dead.remainingLifetime = 0.0f;  // dies at the next step, and is not drawn meanwhile
    ps->SetParticles({a, dead}, 2);
    engine::RenderSystem::RenderFrame();
    engine::Renderer* r = engine::RenderSystem::GetRenderer();
    auto at = [&](int x, int y) { return r->ReadPixel(x, kH - 1 - y); };
    const engine::Color32 hit = at(135 + 50, 240 + 75);
    EXPECT_GT(hit.r, 200);
    EXPECT_LT(hit.g, 40);
    const engine::Color32 beside = at(135 + 50 + 8, 240 + 75);
    EXPECT_LT(beside.r, 40);
    const engine::Color32 deadSpot = at(135 - 50, 240 - 75);
    EXPECT_LT(deadSpot.r, 40);
}

}  // namespace
