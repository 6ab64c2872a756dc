#pragma once
// What a user-interface graphic is given to draw itself.
#include "engine/core/affine2.h"

namespace engine {

class Renderer;

/// The frame's renderer and the placement of one graphic.
struct UIDrawContext {
    Renderer& renderer;
    /// Local canvas units (origin at the pivot, y up) to target pixels (origin top-left, y down).
    Affine2 localToPixel;
    /// Target pixels per local unit (the mean scale of localToPixel).
    float pixelsPerUnit;
    /// Opacity of the enclosing canvas groups, 0..1.
    float alpha;
};

}  // namespace engine
