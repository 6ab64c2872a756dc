#pragma once
// ParticleGraphic: runs and draws the ParticleSystem on the same object inside a canvas.
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Particles drawn over the interface (coin bursts on a reward screen). The particle
/// system on the object is taken out of the world's render pass at creation (its
/// component is disabled) and run here instead: played on enable when it plays on awake,
/// advanced by the frame's game time in Update, stopped and cleared on disable.
///
/// Particle space: simulate the system in local space. Its origin sits at the rectangle's
/// pivot moved by Offset(), one particle unit spanning Scale() canvas units, so the effect
/// scales with the canvas. Each particle is drawn as its system draws it (circle or quad,
/// size and alpha eased over its life) in its colour × the system's material colour × the
/// draw colour (with the canvas groups' alpha). Does not stop the pointer unless
/// RaycastTarget() is set. Without a particle system on the object nothing is drawn.
class ParticleGraphic : public Graphic {
public:
    ENGINE_COMPONENT(ParticleGraphic)

    ParticleGraphic();
    void Visit(FieldVisitor& v) override;
    /// Takes the ParticleSystem on the object out of the world's render pass.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(const UIDrawContext& ctx) override;

    /// The particle system this graphic runs; nullptr when the object has none.
    ParticleSystem* System() const;

    /// Canvas units per particle unit (default 100).
    float Scale() const { return _scale; }
    void SetScale(float s) { _scale = s; }
    /// Where the particle origin sits from the pivot, canvas units (default 0, 0).
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 o) { _offset = o; }

    /// A screen point (pixels, origin bottom-left) in particle units; the origin when the
    /// object has no rectangle.
    Vector2 ScreenToParticle(Vector2 screen) const;
    /// A point in particle units on the screen (pixels, origin bottom-left).
    Vector2 ParticleToScreen(Vector2 particle) const;

private:
    float _scale = 100.0f;
    Vector2 _offset{};

    std::vector<Particle> _live;  // scratch for drawing
};

}  // namespace engine
