#include "engine/ui/ui_kind.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/mask.h"

namespace engine {

std::uint8_t UIKindOf(const Component& c) {
    // By the address of the type's info: a handful of types, so a short list is fastest.
    // A type seen through a second info object only adds one more entry.
    static auto* known = new std::vector<std::pair<const std::type_info*, std::uint8_t>>();
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kind] : *known)
        if (t == type) return kind;
    std::uint8_t kind = 0;
    if (dynamic_cast<const Graphic*>(&c)) kind |= kUIGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c)) kind |= kUICanvasGroup;
    if (dynamic_cast<const Mask*>(&c)) kind |= kUIMask;
    if (dynamic_cast<const GridLayoutGroup*>(&c)) kind |= kUIGridLayout;
    known->emplace_back(type, kind);
    return kind;
}

}  // namespace engine
