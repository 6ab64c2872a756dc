/*
 * Drives a particle system frame by frame and checks how many particles live, where they are and
 * what they draw. Particles come in through Emit, through the rate and bursts while the system
 * plays, or through SetParticles, and are read back with GetParticles. The fixture turns the rate
 * off and fixes lifetime and speed, so counts and positions can be worked out by hand. Tests that
 * need other settings change them before they emit or play.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "render_test_fixture.h"

using namespace engine;
using kelvane_test::C32;
using kelvane_test::kBackground;
using kelvane_test::kRed;

namespace {

class Particles : public kelvane_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A fixed seed makes the random directions and positions the same in each run.
        Random::InitState(7);
        obj = SceneObject::Create("fx");
        ps = obj->AddComponent<ParticleSystem>();
        ps->SetEmissionRate(0);
        // Equal ends of the range leave nothing to chance: each emitted particle lives 2 seconds.
        ps->SetStartLifetime({2.0f, 2.0f});
        ps->SetStartSpeed({1.0f, 1.0f});
    }
    SceneObject* obj = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, WrittenParticlesAreTheOnesSimulated) {
    ps->Emit(5);
    std::vector<Particle> buf;
    ASSERT_EQ(ps->GetParticles(buf), 5);
    for (int i = 0; i < 5; ++i) {
        buf[static_cast<std::size_t>(i)].position = {static_cast<float>(i), 1.0f};
        buf[static_cast<std::size_t>(i)].velocity = {0.0f, 3.0f};
    }
    buf[4].remainingLifetime = 0.0f;  // dies at the next step
    ps->SetParticles(buf, 5);
    // Half a second moves y from 1 to 1 + 3 * 0.5 = 2.5 and takes the remaining lifetime from 2 to
    // 1.5. startLifetime stays at 2, and the survivors keep their order.
    Frame(0.5f);
    std::vector<Particle> after;
    ASSERT_EQ(ps->GetParticles(after), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(after[static_cast<std::size_t>(i)].position.x, static_cast<float>(i));
        EXPECT_FLOAT_EQ(after[static_cast<std::size_t>(i)].position.y, 2.5f);
        EXPECT_FLOAT_EQ(after[static_cast<std::size_t>(i)].remainingLifetime, 1.5f);
        EXPECT_FLOAT_EQ(after[static_cast<std::size_t>(i)].startLifetime, 2.0f);
    }
}

TEST_F(Particles, ReadingABoundedBufferAndWritingItBackKeepsOnlyThose) {
    ps->Emit(80);
    std::vector<Particle> buf;
    EXPECT_EQ(ps->GetParticles(buf, 50), 50);
    EXPECT_EQ(buf.size(), 50u);
    // Writing replaces the whole list, so the 30 particles that were not read are gone.
    ps->SetParticles(buf, 50);
    EXPECT_EQ(ps->ParticleCount(), 50);
    ps->SetParticles(buf, 500);  // more than given: clamped to the list
    EXPECT_EQ(ps->ParticleCount(), 50);
    ps->SetMaxParticles(20);
    // The cap of 20 holds for written particles as well as emitted ones, and an Emit on a full
    // system adds nothing.
    ps->SetParticles(buf, 50);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 20);
}

TEST_F(Particles, EmitsByRateAndBurstsAndStopsAfterItsDuration) {
    // The system has been playing since it was added, so it is stopped and emptied before its
    // timing is set up.
    ps->Stop();
    ps->Clear();
    ps->SetLoop(false);
    ps->SetDuration(1.0f);
    ps->SetEmissionRate(10.0f);
    ps->SetBursts({ParticleBurst{0.5f, 7, 2, 0.2f}});
    // Longer than the one-second run, so no particle dies while they are being counted.
    ps->SetStartLifetime({5.0f, 5.0f});
    ps->Play();
    // 0.125 is exact in binary, so four steps add up to exactly 0.5 and rounding can't set the
    // burst off early.
    for (int i = 0; i < 4; ++i) Frame(0.125f);  // to 0.5 s: 5 by rate, no burst yet
    EXPECT_EQ(ps->ParticleCount(), 5);
    Frame(0.125f);  // past 0.5 s: the first firing of the burst
    // At 0.625 s the rate has given 6.25, of which 6 are whole, and the burst its first 7. The
    // second firing, 0.2 s after the first, is due at 0.7 s.
    EXPECT_EQ(ps->ParticleCount(), 6 + 7);
    for (int i = 0; i < 3; ++i) Frame(0.125f);  // to 1 s: 10 by rate, both firings
    EXPECT_EQ(ps->ParticleCount(), 10 + 14);
    // Emission ends with the duration, but the system counts as alive until its last particle has
    // died.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frame(6.0f);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, LoopingRepeatsBursts) {
    ps->Stop();
    ps->SetDuration(1.0f);
    ps->SetBursts({ParticleBurst{0.0f, 3, 1, 0.0f}});
    ps->SetStartLifetime({10.0f, 10.0f});
    ps->Play();
    for (int i = 0; i < 10; ++i) Frame(0.25f);  // 2.5 cycles: bursts at 0, 1 and 2 s
    // Three bursts of 3 make 9. The rate is still 0, and a lifetime of 10 s keeps the early ones
    // in the count.
    EXPECT_EQ(ps->ParticleCount(), 9);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereBorn) {
    ps->SetStartSpeed({0, 0});
    ps->SetSimulationSpace(ESimulationSpace::World);
    obj->GetTransform().SetPosition({2, 3});
    ps->Emit(1);
    // Moving the object after the emission is the point of the test: in world space the particle
    // must stay at (2, 3).
    obj->GetTransform().SetPosition({-2, 0});
    Frame();
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    EXPECT_EQ(buf[0].position, (Vector2{2, 3}));

    ps->Clear();
    ps->SetSimulationSpace(ESimulationSpace::Local);
    ps->Emit(1);
    ps->GetParticles(buf);
    // Positions in local space are relative to the object, so this is the origin although the
    // object stands at (-2, 0).
    EXPECT_EQ(buf[0].position, (Vector2{0, 0}));
}

TEST_F(Particles, GravityPullsDownInTheWorldEvenInLocalSpace) {
    ps->SetStartSpeed({0, 0});
    ps->SetGravityModifier(1.0f);
    obj->GetTransform().SetRotation(90.0f);
    ps->Emit(1);
    ps->Simulate(0.1f);
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    // The stored velocity is in the object's turned frame, where world down lies along the x axis.
    // Turned back, 0.1 s of gravity gives -9.81 * 0.1 = -0.981 on y.
    Vector2 worldVelocity = obj->GetTransform().TransformDirection(buf[0].velocity);
    EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(worldVelocity.y, -0.981f, 1e-5f);
}

TEST_F(Particles, ConeEmitsAlongUpWithinItsAngle) {
    ps->SetShape(EParticleShape::Cone);
    ps->SetAngle(20.0f);
    ps->SetRadius(0.5f);
    ps->Emit(200);
    std::vector<Particle> buf;
    ps->GetParticles(buf);
    for (const Particle& p : buf) {
        EXPECT_LE(std::fabs(p.position.x), 0.5f);
        // With x passed first, atan2 measures the angle from the up axis, which is the middle of
        // the cone, and not from the x axis.
        float angle = std::atan2(p.velocity.x, p.velocity.y) * kRad2Deg;
        EXPECT_LE(std::fabs(angle), 20.0f + 1e-3f);
        EXPECT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(Particles, DrawsLiveParticlesInTheirColourTimesTheOverride) {
    std::vector<Particle> buf(1);
    buf[0].position = {1, 1};
    buf[0].remainingLifetime = buf[0].startLifetime = 1.0f;
    buf[0].size = 1.0f;
    buf[0].color = Color::White();
    ps->SetParticles(buf, 1);
    // The override multiplies the particle's colour, and white times red gives plain red.
    ps->SetPropertyColor("_Color", kRed);
    Frame();
    EXPECT_EQ(PixelAt({1, 1}), C32(kRed));
    ps->SetRenderMode(EParticleRender::Quad);
    Frame();
    // With size 1 the quad reaches 1.5 on both axes. This point is about 0.64 from the centre,
    // beyond a circle's radius of 0.5.
    EXPECT_EQ(PixelAt({1.45f, 1.45f}), C32(kRed));  // a corner a circle would miss
    obj->SetActive(false);                          // disabling clears
    EXPECT_EQ(ps->ParticleCount(), 0);
    Frame();
    EXPECT_EQ(PixelAt({1, 1}), C32(kBackground));
}

TEST_F(Particles, PlayOnAwakePlaysWhenActivated) {
    // A new object is used because the fixture's system has its rate set to 0 and is already
    // playing.
    auto* o = SceneObject::Create("later");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    EXPECT_FALSE(p->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    Frame(0.5f);
    EXPECT_EQ(p->ParticleCount(), 5);  // 10 per second by default
}

}  // namespace
