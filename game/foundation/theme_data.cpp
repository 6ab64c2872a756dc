/*
 * Maps the three theme values to the names they are stored under.
 */
#include "game/foundation/theme_data.h"

#include "engine/content/field_visitor.h"

namespace kelvane {

void ThemeData::Visit(engine::FieldVisitor& v) {
    v.Field("_themeColorIndex", _themeColorIndex);
    v.Field("_themeIndex", _themeIndex);
    v.Field("_isBonus", _isBonus);
}

}  // namespace kelvane
