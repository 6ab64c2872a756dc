#pragma once
// The size of the screen the game draws to.

namespace engine {

/// Screen size in pixels: the render target's size, or the fallback size (1080 x 1920,
/// a portrait phone) while no target is attached.
class Screen {
public:
    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// The size reported while no render target is attached; values below 1 become 1.
    static void SetFallbackSize(int width, int height);
};

}  // namespace engine
