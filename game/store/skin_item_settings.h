#pragma once
// SkinItemSettings: one ball skin ({"kind": "SkinItemSettings", ...}): the six store item
// fields, then _template (the skin's look, a template path) and _color (the skin's colour,
// used by the effects around the ball).
#include "engine/content/field_visitor.h"
#include "engine/core/math.h"
#include "game/store/store_item_settings.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class SkinItemSettings : public StoreItemSettings {
public:
    /// Declares the item fields, then _template and _color.
    void Visit(engine::FieldVisitor& v);

    /// The template of the skin's look; cloned under the ball by BallSkin.
    const engine::TemplateRef<engine::SceneObject>& Template() const { return _template; }
    /// The skin's colour (red, green, blue, alpha in 0..1).
    engine::Color Color() const { return _color; }

private:
    engine::TemplateRef<engine::SceneObject> _template;
    engine::Color _color = engine::Color::White();
};

}  // namespace kelvane
