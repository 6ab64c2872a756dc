/*
 * Shows the object's ParticleSystem as part of the interface. The system is disabled in Awake, so
 * this component drives it instead: it starts it on enable, steps it in Update, and stops and
 * empties it on disable. Draw copies the particles into _live and writes their triangles in pixel
 * space. _scale and _offset map particle units into the rectangle's local space, for drawing and
 * for the point conversions alike.
 */
#include "engine/ui/particle_graphic.h"

#include <array>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/render_vertex.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleGraphic);

namespace {

constexpr int kCircleSegments = 12;

const std::array<Vector2, kCircleSegments>& UnitCircle() {
    static const std::array<Vector2, kCircleSegments> pts = [] {
        std::array<Vector2, kCircleSegments> a{};
        for (int i = 0; i < kCircleSegments; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / kCircleSegments;
            a[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
        }
        return a;
    }();
    return pts;
}

}  // namespace

ParticleGraphic::ParticleGraphic() : Graphic(false) {}

void ParticleGraphic::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("_scale", _scale);
    v.Field("_offset", _offset);
}

ParticleSystem* ParticleGraphic::System() const {
    return GetComponent<ParticleSystem>();
}

void ParticleGraphic::Awake() {
    // The world pass would draw it again under the interface, at the object's transform.
    if (ParticleSystem* ps = System()) ps->SetEnabled(false);
}

// A system without PlayOnAwake stays stopped after each enable until other code plays it.
void ParticleGraphic::OnEnable() {
    ParticleSystem* ps = System();
    if (ps && ps->PlayOnAwake()) ps->Play();
}

void ParticleGraphic::OnDisable() {
    if (ParticleSystem* ps = System()) {
        ps->Stop();
        ps->Clear();
    }
}

void ParticleGraphic::Update() {
    if (ParticleSystem* ps = System()) ps->Simulate(Time::DeltaTime());
}

// Inverse of ParticleToScreen. With scale 100 and offset (0, 50), local point (200, 150) becomes
// (2, 1). A zero scale has no inverse and gives the origin.
Vector2 ParticleGraphic::ScreenToParticle(Vector2 screen) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || _scale == 0.0f) return {};
    return (rt->ScreenToLocal(screen) - _offset) / _scale;
}

Vector2 ParticleGraphic::ParticleToScreen(Vector2 particle) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    return rt->LocalToScreen().Apply(_offset + particle * _scale);
}

void ParticleGraphic::Draw(const UIDrawContext& ctx) {
    ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return;
    const Color graphic = DrawColor(ctx.alpha);
    const Color material = ps->MaterialColor();
    const Color tint{graphic.r * material.r, graphic.g * material.g, graphic.b * material.b,
                     graphic.a * material.a};
    if (tint.a <= 0.0f) return;
    ps->GetParticles(_live);
    // The right-hand transform applies first: particle units are scaled and offset into the
    // rectangle, then mapped to pixels.
    const Affine2 toPixel = ctx.localToPixel * Affine2::TRS(_offset, 0.0f, {_scale, _scale});
    // Length scale taken from the area scale. The determinant is negative when the y axis flips,
    // hence the absolute value: 150 by -150 gives 150.
    const float pixelScale = std::sqrt(std::fabs(toPixel.Determinant()));
    const bool circle = ps->RenderMode() == EParticleRender::Circle;
    const int perVerts = circle ? kCircleSegments + 1 : 4;
    const int perIdx = circle ? kCircleSegments * 3 : 6;
    // Counted first because the allocation needs its exact size. This test and the skip in the
    // loop below must agree, or the span would be overrun or left partly unwritten.
    int live = 0;
    for (const Particle& p : _live)
        if (p.remainingLifetime > 0.0f) ++live;
    if (live == 0) return;
    GeometrySpan s = ctx.renderer.Allocate(live * perVerts, live * perIdx, nullptr);
    const auto& unit = UnitCircle();
    RenderVertex* v = s.vertices;
    int* idx = s.indices;
    int base = s.baseVertex;
    for (const Particle& p : _live) {
        if (p.remainingLifetime <= 0.0f) continue;
        // Age runs from 0 at birth to 1 at the end: 0.5 left of 2 gives 0.75, so an EndSize of 0
        // leaves a quarter of the size. A zero start lifetime counts as fully aged, which avoids
        // the division.
        float age = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        age = mathf::Clamp01(age);
        const float radius =
            0.5f * p.size * mathf::LerpUnclamped(1.0f, ps->EndSize(), age) * pixelScale;
        const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                      p.color.a * tint.a * mathf::LerpUnclamped(1.0f, ps->EndAlpha(), age)};
        const Color32 c32 = Color32::From(c);
        const Vector2 centre = toPixel.Apply(p.position);
        if (circle) {
            v[0] = {centre, c32, {}};
            for (int i = 0; i < kCircleSegments; ++i) {
                v[i + 1] = {centre + unit[static_cast<std::size_t>(i)] * radius, c32, {}};
                idx[3 * i] = base;
                idx[3 * i + 1] = base + 1 + i;
                // The modulo closes the fan: the last triangle joins rim point 11 back to rim
                // point 0.
                idx[3 * i + 2] = base + 1 + (i + 1) % kCircleSegments;
            }
        } else {
            // Corners are offset in pixel space, so squares stay upright even when the canvas
            // transform is turned.
            v[0] = {{centre.x - radius, centre.y - radius}, c32, {}};
            v[1] = {{centre.x + radius, centre.y - radius}, c32, {}};
            v[2] = {{centre.x + radius, centre.y + radius}, c32, {}};
            v[3] = {{centre.x - radius, centre.y + radius}, c32, {}};
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i) idx[i] = base + quad[i];
        }
        // All three advance together, since the indices count from base and must match the
        // vertices just written.
        v += perVerts;
        idx += perIdx;
        base += perVerts;
    }
}

}  // namespace engine
