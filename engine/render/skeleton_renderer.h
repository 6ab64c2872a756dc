#pragma once
// SkeletonRenderer: draws the SkeletonAnimation on the same object.
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/content/type_registry.h"
#include "engine/render/renderer_component.h"
#include "engine/render/tessellator.h"

namespace engine {

/// Draws the shapes of the SkeletonAnimation on its object, as placed when the render pass
/// runs (after LateUpdate), in one slot after another so later slots cover earlier ones.
/// The skeleton as a whole sorts among the other renderers by its layer, order and
/// creation. Each attachment is filled like a ShapeRenderer of its kind (circle, box,
/// polygon, capsule) in its colour × its slot's tint × MaterialColor(), so the base colour
/// or a "_Color" override tints the whole skeleton. Without a SkeletonAnimation, or before
/// its data is loaded, nothing is drawn (a missing one is logged once).
class SkeletonRenderer : public RendererComponent {
public:
    ENGINE_COMPONENT(SkeletonRenderer)

    void Visit(FieldVisitor& v) override;
    void Draw(const DrawContext& ctx) override;

    /// Segments of a full circle for circles and capsule ends (3..256, default 32).
    int Segments() const { return _segments; }
    void SetSegments(int n);

private:
    int _segments = 32;

    bool _missingLogged = false;
    // Scratch, kept so a frame allocates nothing once warmed up.
    std::vector<SkeletonDrawCommand> _commands;
    std::vector<Vector2> _edge;
    Mesh _fill;
};

}  // namespace engine
