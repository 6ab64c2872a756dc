#pragma once
// ParticleSystem: emits, simulates and draws small particles; the live particles can be
// read and written by game code.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/render/renderer_component.h"

namespace engine {

/// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
    Vector2 position;
    /// Units per second.
    Vector2 velocity;
    /// Seconds left; the particle dies at the next step once this is 0 or less.
    float remainingLifetime = 0.0f;
    /// Seconds it was born with.
    float startLifetime = 0.0f;
    /// Diameter in simulation-space units at birth.
    float size = 1.0f;
    Color color = Color::White();
};

/// A value drawn uniformly between min and max for each particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    void Visit(FieldVisitor& v);
    /// A draw from the shared generator (min when the range is empty).
    float Sample() const;
};

/// A colour drawn between two colours (one shared blend factor) for each particle.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    void Visit(FieldVisitor& v);
    Color Sample() const;
};

/// Particles emitted at once at a time of each cycle.
struct ParticleBurst {
    /// Seconds after the cycle starts.
    float time = 0.0f;
    int count = 10;
    /// How many times it fires per cycle (at least 1), interval seconds apart.
    int cycles = 1;
    float interval = 0.0f;
    void Visit(FieldVisitor& v);
};

/// Where particles live: relative to the system's object, or in the world once emitted.
enum class ESimulationSpace { Local = 0, World = 1 };
/// Where and which way particles start: from the centre in any direction, from a circle
/// outwards, or from a circle base along the object's up within Angle() degrees.
enum class EParticleShape { Point = 0, Circle = 1, Cone = 2 };
/// How each particle is drawn.
enum class EParticleRender { Circle = 0, Quad = 1 };

/// Plays for Duration() seconds (again and again when looping), emitting EmissionRate()
/// particles per second plus its bursts. Simulated in Update with the frame's game time:
/// particles age, gain gravity (GravityModifier() times 9.81 units/s^2 downwards in the
/// world) and move by their velocity; each is drawn with its colour times
/// MaterialColor(), its size and alpha eased towards EndSize() and EndAlpha() times
/// their start over its life. Disabling the object stops the system and clears it;
/// enabling it plays it again when PlayOnAwake().
class ParticleSystem : public RendererComponent {
public:
    ENGINE_COMPONENT(ParticleSystem)

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(const DrawContext& ctx) override;

    // Control ---------------------------------------------------------------------
    /// Starts (or restarts, when stopped) emitting from the start of a cycle.
    void Play();
    /// Stops emitting; live particles play out.
    void Stop();
    /// Removes every live particle.
    void Clear() { _particles.clear(); }
    /// Emits n particles at once, playing or not (up to MaxParticles()).
    void Emit(int n);
    /// Emitting (the duration has not run out, or it loops).
    bool IsPlaying() const { return _playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    /// Advances the system by dt seconds (Update does this with the frame's time).
    void Simulate(float dt);
    /// Seconds into the current cycle.
    float PlaybackTime() const { return _cycleTime; }

    // Live particles ----------------------------------------------------------------
    /// Number of live particles.
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Copies the live particles into out (resized to their number, at most maxCount when
    /// maxCount is 0 or more); returns the number copied.
    int GetParticles(std::vector<Particle>& out, int maxCount = -1) const;
    /// Makes the first n of the given particles the live ones (n is clamped to the list
    /// and to MaxParticles()); the others are gone.
    void SetParticles(const std::vector<Particle>& particles, int n);

    // Settings ----------------------------------------------------------------------
    /// Seconds per cycle (default 5).
    float Duration() const { return _duration; }
    void SetDuration(float s) { _duration = s; }
    /// Whether a cycle starts again when one ends (default true).
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Whether enabling the system plays it (default true).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }
    /// Particles per second while playing (default 10).
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    /// Bursts of each cycle (none by default).
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    /// Seconds a particle lives (default 1..1).
    MinMaxFloat StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(MinMaxFloat v) { _startLifetime = v; }
    /// Units per second at birth (default 2..2).
    MinMaxFloat StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(MinMaxFloat v) { _startSpeed = v; }
    /// Diameter at birth, units (default 0.2..0.2).
    MinMaxFloat StartSize() const { return _startSize; }
    void SetStartSize(MinMaxFloat v) { _startSize = v; }
    /// Colour at birth (default white).
    MinMaxColor StartColor() const { return _startColor; }
    void SetStartColor(MinMaxColor c) { _startColor = c; }
    /// Fraction of size at death (default 1: constant).
    float EndSize() const { return _endSize; }
    void SetEndSize(float f) { _endSize = f; }
    /// Fraction of alpha at death (default 1: constant).
    float EndAlpha() const { return _endAlpha; }
    void SetEndAlpha(float f) { _endAlpha = f; }
    /// Multiple of 9.81 units/s^2 of downward pull (default 0).
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float g) { _gravityModifier = g; }
    /// Space the particles are simulated in (default Local).
    ESimulationSpace SimulationSpace() const { return _simulationSpace; }
    /// Changing the space keeps the particles' numbers as they are.
    void SetSimulationSpace(ESimulationSpace s) { _simulationSpace = s; }
    /// Where particles start and which way they go (default Point).
    EParticleShape Shape() const { return _shape; }
    void SetShape(EParticleShape s) { _shape = s; }
    /// Radius of the circle and cone base, local units (default 0).
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    /// Half-angle of the cone in degrees (default 25).
    float Angle() const { return _angle; }
    void SetAngle(float degrees) { _angle = degrees; }
    /// Live particles at most (default 1000, at least 0).
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int n);
    /// How particles are drawn (default Circle).
    EParticleRender RenderMode() const { return _renderMode; }
    void SetRenderMode(EParticleRender m) { _renderMode = m; }

private:
    /// Simulate's body.
    void Step(float dt);
    void EmitOne();
    void RunEmission(float from, float to);

    float _duration = 5.0f;
    bool _loop = true;
    bool _playOnAwake = true;
    float _emissionRate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    MinMaxFloat _startLifetime{1.0f, 1.0f};
    MinMaxFloat _startSpeed{2.0f, 2.0f};
    MinMaxFloat _startSize{0.2f, 0.2f};
    MinMaxColor _startColor;
    float _endSize = 1.0f;
    float _endAlpha = 1.0f;
    float _gravityModifier = 0.0f;
    ESimulationSpace _simulationSpace = ESimulationSpace::Local;
    EParticleShape _shape = EParticleShape::Point;
    float _radius = 0.0f;
    float _angle = 25.0f;
    int _maxParticles = 1000;
    EParticleRender _renderMode = EParticleRender::Circle;

    std::vector<Particle> _particles;
    bool _playing = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;  // fraction of a particle owed by the emission rate
};

}  // namespace engine
