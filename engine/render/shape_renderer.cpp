/*
 * Keeps a shape's measures and caches the triangles made from them. A change to a measure only
 * marks the cache stale; the next Draw or FillMesh rebuilds fill and outline together, so several
 * changes in a row cost one rebuild. Colours, the filled flag and the transform are read at draw
 * time and need no rebuild.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ShapeRenderer);

namespace {

// Clips reach the first ShapeRenderer of their object through these names.
const bool kAnimatedProperties = [] {
    // The size is set as a whole, so the clip for one axis writes back the other axis as it
    // stands.
    AnimatedProperty::RegisterFloatOf<ShapeRenderer>("ShapeRenderer.size.x",
                                                     [](ShapeRenderer& r, float x) {
                                                         r.SetSize({x, r.Size().y});
                                                     });
    AnimatedProperty::RegisterFloatOf<ShapeRenderer>("ShapeRenderer.size.y",
                                                     [](ShapeRenderer& r, float y) {
                                                         r.SetSize({r.Size().x, y});
                                                     });
    AnimatedProperty::RegisterFloatOf<ShapeRenderer>(
        "ShapeRenderer.radius", [](ShapeRenderer& r, float radius) { r.SetRadius(radius); });
    return true;
}();

}  // namespace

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
    // A visitor can write the fields without going through the setters, so the segment range and
    // the stale mark are applied here too.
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

// Reached through GetPropertyColor when the name has no override, so an override of the outline
// colour wins over the field.
Color ShapeRenderer::DefaultPropertyColor(const std::string& name) const {
    if (name == "_OutlineColor") return _outlineColor;
    return RendererComponent::DefaultPropertyColor(name);
}

// The reference is to the member itself, so a later rebuild changes the mesh the caller holds.
const Mesh& ShapeRenderer::FillMesh() {
    if (_dirty) Rebuild();
    return _fill;
}

void ShapeRenderer::Rebuild() {
    _dirty = false;
    ShapeMeasures m;
    m.radius = _radius;
    m.size = _size;
    m.cornerRadius = _cornerRadius;
    m.segments = _segments;
    m.lineWidth = _lineWidth;
    m.closed = _closed;
    m.points = &_points;
    BuildShapeFill(_shape, m, _edge, _fill);
    _outline.Clear();
    // Needs the edge that BuildShapeFill has just written, so it must come after that call.
    if (_shape != EShape::Line && _outlineWidth > 0.0f)
        Tessellator::Stroke(_edge, _outlineWidth, nullptr, true, _outline);
}

void ShapeRenderer::Draw(const DrawContext& ctx) {
    if (_dirty) Rebuild();
    // The right-hand factor applies first: local to world, then world to pixel.
    const Affine2 toPixel = ctx.worldToPixel * Affine2::FromTransform(GetTransform());
    if (_filled || _shape == EShape::Line) EmitMesh(ctx.renderer, toPixel, _fill, MaterialColor());
    // Sent after the fill, so the outline covers it where they overlap. With no outline width the
    // mesh is empty and EmitMesh adds nothing.
    if (_shape != EShape::Line)
        EmitMesh(ctx.renderer, toPixel, _outline, GetPropertyColor("_OutlineColor"));
}

}  // namespace engine
