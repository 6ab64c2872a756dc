/*
 * Draws a skeleton's shapes as filled meshes placed by a canvas rectangle. At creation the
 * component may load skeleton data by name and lend it to the SkeletonAnimation on the same
 * object. Each draw then asks that animation for its commands, sorts them, and turns each visible
 * one into a tinted mesh for the renderer. The command list and mesh buffers are members used as
 * scratch space between those steps.
 */
#include "engine/ui/skeleton_graphic.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/log.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/render/shape_geometry.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonGraphic);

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
    // Reached only by a value outside the four kinds, which is then filled as a box.
    return EShape::Box;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SkeletonGraphic::SkeletonGraphic() : Graphic(false) {}

void SkeletonGraphic::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("_skeletonFile", _skeletonFile);
    v.Field("_scale", _scale);
    v.Field("_offset", _offset);
}

void SkeletonGraphic::Awake() {
    if (_skeletonFile.empty()) return;
    SkeletonAnimation* animation = GetComponent<SkeletonAnimation>();
    if (!animation) {
        Log::Error("SkeletonGraphic on \"" + Name() + "\": no SkeletonAnimation for \"" +
                   _skeletonFile + "\"");
        return;
    }
    const SkeletonData* data = AnimAssetSource<SkeletonData>::Load(_skeletonFile);
    if (!data) return;  // the source logged why
    // The source keeps its data for the whole run; the animation only borrows it.
    animation->SetSkeletonData(std::shared_ptr<const SkeletonData>(data, [](const SkeletonData*) {}));
}

void SkeletonGraphic::Draw(const UIDrawContext& ctx) {
    SkeletonAnimation* animation = GetComponent<SkeletonAnimation>();
    if (!animation) return;
    const Color tint = DrawColor(ctx.alpha);
    if (tint.a <= 0.0f) return;
    _commands.clear();
    animation->CollectDrawCommands(_commands);
    // Later commands paint over earlier ones, so equal orders must keep their collected sequence:
    // orders 2, 1a, 1b become 1a, 1b, 2.
    std::stable_sort(_commands.begin(), _commands.end(),
                     [](const SkeletonDrawCommand& a, const SkeletonDrawCommand& b) {
                         return a.order < b.order;
                     });
    // The commands come placed by the object's Transform; undo that so the rectangle
    // alone places the skeleton.
    const Affine2 toSkeleton = Affine2::FromTransform(GetTransform()).Inverse();
    // Applied right to left: the object's placement is undone, then scale and offset give canvas
    // units, then pixels. With scale 100 and no offset, skeleton point (0.5, 0) lands 50 units
    // right of the pivot.
    const Affine2 toPixel =
        ctx.localToPixel * Affine2::TRS(_offset, 0.0f, {_scale, _scale}) * toSkeleton;
    // One segment per four pixels of a skeleton unit, within limits: scale 100 gives 25 at 1 pixel
    // per unit, 16 at 0.5 (from 13) and 96 at 4 (from 100).
    const int segments = std::clamp(static_cast<int>(std::lround(_scale * ctx.pixelsPerUnit / 4.0f)),
                                    16, 96);
    for (const SkeletonDrawCommand& cmd : _commands) {
        if (!cmd.attachment) continue;
        const Color color = Multiply(cmd.color, tint);
        if (color.a <= 0.0f) continue;
        const AttachmentData& att = *cmd.attachment;
        ShapeMeasures m;
        m.radius = att.radius;
        m.size = att.size;
        m.segments = segments;
        // Points into the attachment's own list without copying, so the attachment must outlive
        // the fill below.
        m.points = &att.points;
        BuildShapeFill(ShapeOf(cmd.kind), m, _edge, _fill);
        EmitMesh(ctx.renderer, toPixel * cmd.transform, _fill, color);
    }
}

}  // namespace engine
