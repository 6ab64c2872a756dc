#pragma once
// SkeletonGraphic: draws the SkeletonAnimation on the same object inside a canvas.
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/render/tessellator.h"
#include "engine/ui/graphic.h"

namespace engine {

/// The skeleton's origin sits at the rectangle's pivot moved by Offset(), one skeleton
/// unit spanning Scale() canvas units, so the animation scales with the canvas. Shapes are
/// filled like the SkeletonRenderer's, in their colour × slot tint × the draw colour (with
/// the canvas groups' alpha). The object's Transform does not place the skeleton here: the
/// rectangle does. Does not stop the pointer unless RaycastTarget() is set. Without a
/// SkeletonAnimation, or before its data is loaded, nothing is drawn. SkeletonFile(), when
/// set, gives that animation its data at creation: a content file read through
/// AnimAssetSource ("anims/loading" for content/assets/anims/loading.json).
class SkeletonGraphic : public Graphic {
public:
    ENGINE_COMPONENT(SkeletonGraphic)

    SkeletonGraphic();
    void Visit(FieldVisitor& v) override;
    void Draw(const UIDrawContext& ctx) override;
    /// Hands the skeleton of SkeletonFile() to the SkeletonAnimation on the object.
    void Awake() override;

    /// The skeleton file for the animation on the object; empty leaves it alone.
    const std::string& SkeletonFile() const { return _skeletonFile; }

    /// Canvas units per skeleton unit (default 100).
    float Scale() const { return _scale; }
    void SetScale(float s) { _scale = s; }
    /// Where the skeleton's origin sits from the pivot, canvas units (default 0, 0).
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 o) { _offset = o; }

private:
    std::string _skeletonFile;
    float _scale = 100.0f;
    Vector2 _offset{};

    std::vector<SkeletonDrawCommand> _commands;
    std::vector<Vector2> _edge;
    Mesh _fill;
};

}  // namespace engine
