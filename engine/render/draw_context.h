#pragma once
// What a renderer component is given to draw itself in the render pass.
#include "engine/core/affine2.h"

namespace engine {

class Renderer;

/// The frame's renderer and the camera's mapping from world units to target pixels
/// (origin top-left, y down).
struct DrawContext {
    Renderer& renderer;
    Affine2 worldToPixel;
    /// Target pixels per world unit.
    float pixelsPerUnit;
};

}  // namespace engine
