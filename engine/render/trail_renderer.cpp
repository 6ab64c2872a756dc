#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/content/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_time", _time);
    v.Field("_startWidth", _startWidth);
    v.Field("_endWidth", _endWidth);
    v.Field("_startColor", _startColor);
    v.Field("_endColor", _endColor);
    v.Field("_minVertexDistance", _minVertexDistance);
    v.Field("_emitting", _emitting);
}

void TrailRenderer::Expire(double now) {
    const double life = _time;  // read once: the loop stores nothing
    const std::size_t n = _points.size();
    // The oldest has expired (the caller found it), so the search starts past it.
    std::size_t i = _oldest + 1;
    while (i < n && now - _points[i].time > life) ++i;
    if (i == n) return Clear();
    if (i >= n - i) return DropExpired(i);
    _oldest = i;
}

// Apart from Expire, which most frames leave with a new _oldest: its call would cost them
// the registers it saves.
[[gnu::noinline]] void TrailRenderer::DropExpired(std::size_t live) {
    _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(live));
    _oldest = 0;
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from the
// code that runs once.
[[gnu::hot]] void TrailRenderer::LateUpdate() {
    const double now = engine::Time::GetTime();
    // Points expire oldest first: while the oldest lives, they all do.
    const double life = _time;
    const std::size_t n = _points.size();
    if (_oldest != n && now - _points[_oldest].time > life) {
        // Most often the next point lives, and the list is not yet due to be compacted:
        // Expire would move _oldest on by one, which is done here without a call.
        const std::size_t next = _oldest + 1;
        if (next < n && !(now - _points[next].time > life) && next < n - next)
            _oldest = next;
        else
            Expire(now);
    }
    if (!_emitting) return;
    const Vector2 p = GetTransform().Position();
    if (_oldest == _points.size() ||
        (p - _points.back().position).SqrMagnitude() >= _minVertexDistance * _minVertexDistance)
        _points.push_back({p, now});
}

void TrailRenderer::Draw(const DrawContext& ctx) {
    if (_oldest == _points.size() || _time <= 0.0f) return;
    const double now = engine::Time::GetTime();
    // Newest first: the object itself leads while emitting, then the points back in time.
    _strip.clear();
    _ages.clear();
    if (_emitting) {
        const Vector2 head = GetTransform().Position();
        if ((head - _points.back().position).SqrMagnitude() > 1e-10f) {
            _strip.push_back(head);
            _ages.push_back(0.0f);
        }
    }
    for (auto it = _points.rbegin(); it != _points.rend() - static_cast<std::ptrdiff_t>(_oldest);
         ++it) {
        float age = static_cast<float>((now - it->time) / static_cast<double>(_time));
        _strip.push_back(it->position);
        _ages.push_back(mathf::Clamp01(age));
    }
    if (_strip.size() < 2) return;
    _widths.resize(_strip.size());
    for (std::size_t i = 0; i < _strip.size(); ++i)
        _widths[i] = mathf::LerpUnclamped(_startWidth, _endWidth, _ages[i]);
    Tessellator::Stroke(_strip, 0.0f, _widths.data(), false, _mesh);
    const int nv = static_cast<int>(_mesh.positions.size());
    const int ni = static_cast<int>(_mesh.indices.size());
    if (nv == 0 || ni == 0) return;
    const Color tint = MaterialColor();
    GeometrySpan s = ctx.renderer.Allocate(nv, ni, nullptr);
    for (int i = 0; i < nv; ++i) {
        Color c = Color::Lerp(_startColor, _endColor, _ages[static_cast<std::size_t>(i / 2)]);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        s.vertices[i] = {ctx.worldToPixel.Apply(_mesh.positions[static_cast<std::size_t>(i)]),
                         Color32::From(c),
                         {}};
    }
    for (int i = 0; i < ni; ++i)
        s.indices[i] = _mesh.indices[static_cast<std::size_t>(i)] + s.baseVertex;
}

}  // namespace engine
