#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer);

void ShapeRenderer::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_shape", _shape);
    v.Field("_radius", _radius);
    v.Field("_segments", _segments);
    v.Field("_size", _size);
    v.Field("_cornerRadius", _cornerRadius);
    v.Field("_points", _points);
    v.Field("_lineWidth", _lineWidth);
    v.Field("_closed", _closed);
    v.Field("_filled", _filled);
    v.Field("_outlineWidth", _outlineWidth);
    v.Field("_outlineColor", _outlineColor);
    _segments = std::clamp(_segments, 3, 256);
    _dirty = true;
}

void ShapeRenderer::SetShape(EShape s) {
    _shape = s;
    _dirty = true;
}
void ShapeRenderer::SetRadius(float r) {
    _radius = r;
    _dirty = true;
}
void ShapeRenderer::SetSegments(int n) {
    _segments = std::clamp(n, 3, 256);
    _dirty = true;
}
void ShapeRenderer::SetSize(Vector2 s) {
    _size = s;
    _dirty = true;
}
void ShapeRenderer::SetCornerRadius(float r) {
    _cornerRadius = r;
    _dirty = true;
}
void ShapeRenderer::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    _dirty = true;
}
void ShapeRenderer::SetLineWidth(float w) {
    _lineWidth = w;
    _dirty = true;
}
void ShapeRenderer::SetClosed(bool closed) {
    _closed = closed;
    _dirty = true;
}
void ShapeRenderer::SetOutlineWidth(float w) {
    _outlineWidth = w;
    _dirty = true;
}

Color ShapeRenderer::DefaultPropertyColor(const std::string& name) const {
    if (name == "_OutlineColor") return _outlineColor;
    return RendererComponent::DefaultPropertyColor(name);
}

const Mesh& ShapeRenderer::FillMesh() {
    if (_dirty) Rebuild();
    return _fill;
}

void ShapeRenderer::Rebuild() {
    _dirty = false;
    _fill.Clear();
    _outline.Clear();
    _edge.clear();
    if (_shape == EShape::Line) {
        if (_lineWidth > 0.0f) Tessellator::Stroke(_points, _lineWidth, nullptr, _closed, _fill);
        return;
    }
    bool convex = true;
    switch (_shape) {
        case EShape::Circle:
            if (_radius > 0.0f) Tessellator::CircleOutline(_radius, _segments, _edge);
            break;
        case EShape::Box:
            Tessellator::BoxOutline(_size, _edge);
            break;
        case EShape::RoundedBox:
            Tessellator::RoundedBoxOutline(_size, _cornerRadius, _segments, _edge);
            break;
        case EShape::Capsule:
            Tessellator::CapsuleOutline(_size, _segments, _edge);
            break;
        case EShape::Polygon:
            _edge = _points;
            convex = false;
            break;
        case EShape::Line:
            break;
    }
    if (convex)
        Tessellator::FillConvex(_edge, _fill);
    else
        Tessellator::FillPolygon(_edge, _fill);
    if (_outlineWidth > 0.0f) Tessellator::Stroke(_edge, _outlineWidth, nullptr, true, _outline);
}

void ShapeRenderer::Emit(const DrawContext& ctx, const Affine2& toPixel, const Mesh& mesh,
                         Color color) {
    const int nv = static_cast<int>(mesh.positions.size());
    const int ni = static_cast<int>(mesh.indices.size());
    if (nv == 0 || ni == 0 || color.a <= 0.0f) return;
    GeometrySpan s = ctx.renderer.Allocate(nv, ni, nullptr);
    const Color32 c = Color32::From(color);
    for (int i = 0; i < nv; ++i)
        s.vertices[i] = {toPixel.Apply(mesh.positions[static_cast<std::size_t>(i)]), c, {}};
    for (int i = 0; i < ni; ++i)
        s.indices[i] = mesh.indices[static_cast<std::size_t>(i)] + s.baseVertex;
}

void ShapeRenderer::Draw(const DrawContext& ctx) {
    if (_dirty) Rebuild();
    const Affine2 toPixel = ctx.worldToPixel * Affine2::FromTransform(GetTransform());
    if (_filled || _shape == EShape::Line) Emit(ctx, toPixel, _fill, MaterialColor());
    if (_shape != EShape::Line) Emit(ctx, toPixel, _outline, GetPropertyColor("_OutlineColor"));
}

}  // namespace engine
