/*
 * Turns the current pose of a skeletal animation into filled meshes, one per visible command. Draw
 * finds the animation on the same object, has it fill _commands, puts them in order, then builds
 * each shape into _fill and emits it in pixel space. The scratch members are reused between calls,
 * so their contents carry no meaning from one Draw to the next.
 */
#include "engine/render/skeleton_renderer.h"

#include <algorithm>

#include "engine/anim/skeleton_animation.h"
#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/shape_geometry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonRenderer);

namespace {

EShape ShapeOf(EShapeKind kind) {
    switch (kind) {
        case EShapeKind::Circle:
            return EShape::Circle;
        case EShapeKind::Box:
            return EShape::Box;
        case EShapeKind::Polygon:
            return EShape::Polygon;
        case EShapeKind::Capsule:
            return EShape::Capsule;
    }
    // Reached only by a value outside the four kinds, which is then drawn as a box.
    return EShape::Box;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void SkeletonRenderer::Visit(FieldVisitor& v) {
    RendererComponent::Visit(v);
    v.Field("_segments", _segments);
    // The visitor may have stored any number, so the range is restored here: 1 becomes 3, 1000
    // becomes 256.
    _segments = std::clamp(_segments, 3, 256);
}

void SkeletonRenderer::SetSegments(int n) {
    _segments = std::clamp(n, 3, 256);
}

void SkeletonRenderer::Draw(const DrawContext& ctx) {
    // Looked up each frame: the animation may be added or destroyed at any time.
    SkeletonAnimation* animation = GetComponent<SkeletonAnimation>();
    if (!animation) {
        if (!_missingLogged)
            Log::Error("SkeletonRenderer on \"" + Name() +
                       "\": no SkeletonAnimation on the object, nothing to draw");
        // Never cleared again, so an animation that disappears a second time is not reported
        // twice.
        _missingLogged = true;
        return;
    }
    const Color tint = MaterialColor();
    if (tint.a <= 0.0f) return;
    _commands.clear();
    animation->CollectDrawCommands(_commands);
    // Slots come in draw order already; the sort keeps that promise if collection changes.
    std::stable_sort(_commands.begin(), _commands.end(),
                     [](const SkeletonDrawCommand& a, const SkeletonDrawCommand& b) {
                         return a.order < b.order;
                     });
    for (const SkeletonDrawCommand& cmd : _commands) {
        if (!cmd.attachment) continue;
        const Color color = Multiply(cmd.color, tint);
        // Alphas multiply, 0.5 and 0.5 giving 0.25, so a zero in either factor hides the shape.
        if (color.a <= 0.0f) continue;
        const AttachmentData& att = *cmd.attachment;
        ShapeMeasures m;
        m.radius = att.radius;
        m.size = att.size;
        m.segments = _segments;
        m.points = &att.points;
        BuildShapeFill(ShapeOf(cmd.kind), m, _edge, _fill);
        // The local points go through cmd.transform first, then worldToPixel.
        EmitMesh(ctx.renderer, ctx.worldToPixel * cmd.transform, _fill, color);
    }
}

}  // namespace engine
