/*
 * Keeps a vector of live particles that each step ages, moves and compacts before emission adds
 * new ones, and that Draw turns into one batch of triangles. Step cuts the elapsed time at cycle
 * ends and hands each stretch to RunEmission, which works out what the rate and the bursts owe and
 * calls Emit, which adds particles through EmitOne until the cap is reached. _cycleTime and
 * _emitCarry hold the place in the cycle and the fraction of a particle still owed between steps.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float kGravity = 9.81f;
constexpr int kCircleSegments = 12;

const std::array<Vector2, kCircleSegments>& UnitCircle() {
    static const std::array<Vector2, kCircleSegments> pts = [] {
        std::array<Vector2, kCircleSegments> a{};
        for (int i = 0; i < kCircleSegments; ++i) {
            float t = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
            a[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
        }
        return a;
    }();
    return pts;
}

}  // namespace

void MinMaxFloat::Visit(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

// Ends given in the wrong order are swapped. Equal ends return without a draw, so making a range
// constant changes which random numbers later callers of the shared generator get.
float MinMaxFloat::Sample() const {
    if (min == max) return min;
    return Random::Range(std::min(min, max), std::max(min, max));
}

void MinMaxColor::Visit(FieldVisitor& v) {
    v.Field("min", min);
    v.Field("max", max);
}

Color MinMaxColor::Sample() const {
    if (min == max) return min;
    return Color::Lerp(min, max, Random::Value());
}

void ParticleBurst::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
    v.Field("cycles", cycles);
    v.Field("interval", interval);
}

void ParticleSystem::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_duration", _duration);
    v.Field("_loop", _loop);
    v.Field("_playOnAwake", _playOnAwake);
    v.Field("_emissionRate", _emissionRate);
    v.Field("_bursts", _bursts);
    v.Field("_startLifetime", _startLifetime);
    v.Field("_startSpeed", _startSpeed);
    v.Field("_startSize", _startSize);
    v.Field("_startColor", _startColor);
    v.Field("_endSize", _endSize);
    v.Field("_endAlpha", _endAlpha);
    v.Field("_gravityModifier", _gravityModifier);
    v.Field("_simulationSpace", _simulationSpace);
    v.Field("_shape", _shape);
    v.Field("_radius", _radius);
    v.Field("_angle", _angle);
    v.Field("_maxParticles", _maxParticles);
    v.Field("_renderMode", _renderMode);
    // The visitor may have changed the cap, and the clamp in SetParticles needs it to be at least
    // 0 for its bounds to be in order.
    _maxParticles = std::max(_maxParticles, 0);
}

void ParticleSystem::OnEnable() {
    RendererComponent::OnEnable();
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RendererComponent::OnDisable();
    _playing = false;
    Clear();
}

// Does nothing while already playing, so repeated calls do not rewind the cycle. A restart keeps
// the particles still alive.
void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
}

// _cycleTime stays as it was, so PlaybackTime() reports the stopping point until the next Play().
void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::SetMaxParticles(int n) {
    _maxParticles = std::max(n, 0);
    // Cutting the tail drops the particles added last, since emission appends and Step keeps the
    // order.
    if (static_cast<int>(_particles.size()) > _maxParticles)
        _particles.resize(static_cast<std::size_t>(_maxParticles));
}

void ParticleSystem::Emit(int n) {
    // The cap is tested before each particle; what does not fit is dropped, not owed to a later
    // step.
    for (int i = 0; i < n && static_cast<int>(_particles.size()) < _maxParticles; ++i) EmitOne();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out, int maxCount) const {
    std::size_t n = _particles.size();
    if (maxCount >= 0) n = std::min(n, static_cast<std::size_t>(maxCount));
    out.assign(_particles.begin(), _particles.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int n) {
    n = std::clamp(n, 0, std::min(static_cast<int>(particles.size()), _maxParticles));
    _particles.assign(particles.begin(), particles.begin() + n);
}

void ParticleSystem::EmitOne() {
    Vector2 pos, dir;
    switch (_shape) {
        case EParticleShape::Point:
            dir = Vector2::Right().Rotated(Random::Range(0.0f, 360.0f));
            break;
        case EParticleShape::Circle: {
            dir = Vector2::Right().Rotated(Random::Range(0.0f, 360.0f));
            // The square root spreads births evenly over the area: a draw of 0.25 gives half the
            // radius, and that inner disc holds a quarter of the area. Without it particles would
            // crowd the centre.
            pos = dir * (_radius * std::sqrt(Random::Value()));
            break;
        }
        case EParticleShape::Cone:
            // The base is a segment of the local x axis, 2 * _radius long. An angle of 25 gives a
            // fan 50 degrees wide around local up.
            pos = {Random::Range(-_radius, _radius), 0.0f};
            dir = Vector2::Up().Rotated(Random::Range(-_angle, _angle));
            break;
    }
    Particle p;
    // A negative draw becomes 0; such a particle is not drawn and goes at the next step.
    p.startLifetime = std::max(_startLifetime.Sample(), 0.0f);
    p.remainingLifetime = p.startLifetime;
    p.velocity = dir * _startSpeed.Sample();
    p.size = _startSize.Sample();
    p.color = _startColor.Sample();
    if (_simulationSpace == ESimulationSpace::World) {
        // Born where the object is; from then on the particle no longer follows it.
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        // The velocity is only turned, so the start speed stays in world units per second whatever
        // the object's scale.
        p.velocity = p.velocity.Rotated(t.Rotation());
    } else {
        p.position = pos;
    }
    _particles.push_back(p);
}

// Emits for the stretch from..to, in seconds within one cycle. An empty or reversed stretch emits
// nothing.
void ParticleSystem::RunEmission(float from, float to) {
    if (to <= from) return;
    // The fraction carries over so that low rates still emit: at 10 per second and steps of 0.016
    // s each adds 0.16, the seventh reaches 1.12, one particle is born and 0.12 remains.
    _emitCarry += _emissionRate * (to - from);
    if (_emitCarry >= 1.0f) {
        int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    for (const ParticleBurst& b : _bursts) {
        int cycles = std::max(b.cycles, 1);
        for (int k = 0; k < cycles; ++k) {
            float at = b.time + static_cast<float>(k) * b.interval;
            // The stretch includes its start but not its end, so a firing on the border of two
            // steps happens once. A burst at 0 fires as a cycle begins; one at or after the
            // duration does not fire. Time 0.5, interval 0.2 and 3 cycles fire at 0.5, 0.7 and
            // 0.9.
            if (at >= from && at < to) Emit(b.count);
        }
    }
}

// Inlined in Simulate.
[[gnu::always_inline]] inline void ParticleSystem::Step(float dt) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    if (!_particles.empty()) {  // an idle system skips working out its gravity
        Vector2 gravity{0.0f, -kGravity * _gravityModifier};
        // Local particles move along the object's own axes, so the world's downward pull is taken
        // through the inverse transform to still point down on screen when the object is turned.
        if (_simulationSpace == ESimulationSpace::Local && _gravityModifier != 0.0f)
            gravity = Affine2::FromTransform(GetTransform()).Inverse().ApplyVector(gravity);
        // The same for every particle: worked out once.
        const Vector2 fall = gravity * dt;
        // In place; the survivors move down only over the dead.
        const std::size_t n = _particles.size();
        // w is the next slot to keep and r the one being read. With A, a dead B and C, A stays, C
        // is copied to slot 1, and w ends at 2, the new size.
        std::size_t w = 0;
        for (std::size_t r = 0; r < n; ++r) {
            Particle& p = _particles[r];
            p.remainingLifetime -= dt;
            if (p.remainingLifetime <= 0.0f) continue;
            // Velocity changes before position, so the move already uses this step's fall.
            // Particles emitted further down first move in the next step.
            p.velocity += fall;
            p.position += p.velocity * dt;
            if (w != r) _particles[w] = p;
            ++w;
        }
        if (w != n) _particles.resize(w);
    }

    if (!_playing) return;
    float to = _cycleTime + dt;
    // The floor keeps the loop below finite: with a duration of 0, subtracting it would never
    // bring the time down.
    const float duration = std::max(_duration, 1e-3f);
    // One long step may cross several cycle ends. With a duration of 5, a cycle time of 4.9 and a
    // step of 0.3, it emits for 4.9..5, then for 0..0.2. Without looping, the time past the end is
    // discarded.
    while (to >= duration) {
        RunEmission(_cycleTime, duration);
        if (!_loop) {
            _playing = false;
            _cycleTime = duration;
            return;
        }
        to -= duration;
        _cycleTime = 0.0f;
    }
    RunEmission(_cycleTime, to);
    _cycleTime = to;
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from the
// code that runs once.
[[gnu::hot]] void ParticleSystem::Update() {
    if (!IsAlive()) return;  // nothing alive and nothing to emit: a step would do nothing
    Simulate(engine::Time::DeltaTime());
}

// Apart from Update, so that the update of an idle system (most of them, most frames)
// saves no registers and makes no room on the stack.
[[gnu::noinline]] void ParticleSystem::Simulate(float dt) { Step(dt); }

void ParticleSystem::Draw(const DrawContext& ctx) {
    if (_particles.empty()) return;
    const Color tint = MaterialColor();
    const Affine2 toPixel = _simulationSpace == ESimulationSpace::Local
                                ? ctx.worldToPixel * Affine2::FromTransform(GetTransform())
                                : ctx.worldToPixel;
    // The root of the determinant is a mean scale: axes scaled by 2 and 8 give 4, so circles stay
    // round under uneven scaling. The absolute value allows for a mirrored transform.
    const float pixelScale = std::sqrt(std::fabs(toPixel.Determinant()));
    const bool circle = _renderMode == EParticleRender::Circle;
    // A circle is a fan of 12 triangles: 13 vertices with the centre, and 36 indices.
    const int perVerts = circle ? kCircleSegments + 1 : 4;
    const int perIdx = circle ? kCircleSegments * 3 : 6;
    // SetParticles and zero lifetimes can leave expired entries in the list, so they are counted
    // out first; the space requested must match what the loop below fills.
    int live = 0;
    for (const Particle& p : _particles)
        if (p.remainingLifetime > 0.0f) ++live;
    if (live == 0) return;
    GeometrySpan s = ctx.renderer.Allocate(live * perVerts, live * perIdx, nullptr);
    const auto& unit = UnitCircle();
    RenderVertex* v = s.vertices;
    int* idx = s.indices;
    int base = s.baseVertex;
    for (const Particle& p : _particles) {
        if (p.remainingLifetime <= 0.0f) continue;
        // A start lifetime of 0 counts as fully aged, which avoids dividing by it. The clamp
        // covers game code that sets more time left than the start lifetime.
        float age = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        age = mathf::Clamp01(age);
        // Size is a diameter, hence the half: size 0.2, _endSize 0, age 0.5 and 100 pixels per
        // unit give a radius of 5 pixels.
        float radius = 0.5f * p.size * mathf::LerpUnclamped(1.0f, _endSize, age) * pixelScale;
        Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                p.color.a * tint.a * mathf::LerpUnclamped(1.0f, _endAlpha, age)};
        const Color32 c32 = Color32::From(c);
        const Vector2 centre = toPixel.Apply(p.position);
        if (circle) {
            v[0] = {centre, c32, {}};
            for (int i = 0; i < kCircleSegments; ++i) {
                v[i + 1] = {centre + unit[static_cast<std::size_t>(i)] * radius, c32, {}};
                idx[3 * i] = base;
                idx[3 * i + 1] = base + 1 + i;
                // The remainder closes the fan: the last segment, 11, joins back to the first rim
                // vertex.
                idx[3 * i + 2] = base + 1 + (i + 1) % kCircleSegments;
            }
        } else {
            // Corners are offset in pixels after the centre is transformed, so quads stay upright
            // when the object or camera turns.
            v[0] = {{centre.x - radius, centre.y - radius}, c32, {}};
            v[1] = {{centre.x + radius, centre.y - radius}, c32, {}};
            v[2] = {{centre.x + radius, centre.y + radius}, c32, {}};
            v[3] = {{centre.x - radius, centre.y + radius}, c32, {}};
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i) idx[i] = base + quad[i];
        }
        v += perVerts;
        idx += perIdx;
        base += perVerts;
    }
}

}  // namespace engine
