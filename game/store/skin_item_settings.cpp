/*
 * Adds the look and colour to the item fields, which the base call still declares first.
 */
#include "game/store/skin_item_settings.h"

#include "engine/core/scene_object.h"
namespace kelvane {

ENGINE_REGISTER_ASSET(SkinItemSettings);

void SkinItemSettings::Visit(engine::FieldVisitor& v) {
    StoreItemSettings::Visit(v);
    v.Field("_template", _template);
    v.Field("_color", _color);
}

}  // namespace kelvane
