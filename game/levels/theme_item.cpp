/*
 * Tints a list of authored component references with one colour, picking the setter by each
 * component's runtime type.
 */
#include "game/levels/theme_item.h"

#include "engine/render/renderer_component.h"
#include "engine/ui/graphic.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ThemeItem);

void ThemeItem::Visit(engine::FieldVisitor& v) {
    v.Field("_affectImages", _affectImages);
}

void ThemeItem::SetColor(engine::Color color) {
    for (const auto& ref : _affectImages) {
        engine::Component* c = ref.Get();
        // A null pointer fails both casts, so an emptied reference falls through and the loop goes
        // on.
        if (auto* graphic = dynamic_cast<engine::Graphic*>(c))
            graphic->SetColor(color);
        else if (auto* renderer = dynamic_cast<engine::RendererComponent*>(c))
            renderer->SetColor(color);
    }
}

}  // namespace kelvane
