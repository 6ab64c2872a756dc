#pragma once
// The UI parts a component is, found once per component type, so that the tree walks of
// drawing, layout and pointer tests need no casts per component and frame.
#include <cstdint>

namespace engine {

class Component;

/// Bits of what a component is among the parts the canvas walks care about.
enum UIKind : std::uint8_t {
    kUIGraphic = 1,
    kUICanvasGroup = 2,
    kUIMask = 4,
    kUIGridLayout = 8,
};

/// The UIKind bits of the component's type (0 for other components).
std::uint8_t UIKindOf(const Component& c);

}  // namespace engine
