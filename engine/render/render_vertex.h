#pragma once
// The vertex the renderer batches: a pixel position, an 8-bit colour and texture coordinates.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

/// A colour with 8-bit channels, as the backend draws it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    /// Converts float channels in [0, 1] (clamped) to 8 bits, rounding to nearest.
    static Color32 From(Color c) {
        auto ch = [](float v) {
            return static_cast<std::uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f);
        };
        return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
};

/// One vertex of a batched triangle. Position in target pixels (origin top-left, y down);
/// uv in [0, 1] across the texture (ignored for untextured triangles).
struct RenderVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

}  // namespace engine
