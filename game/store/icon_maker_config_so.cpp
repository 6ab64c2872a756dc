/*
 * Declares the asset's authored fields under their content keys; the icon goes through its path
 * field.
 */
#include "game/store/icon_maker_config_so.h"

namespace kelvane {

ENGINE_REGISTER_ASSET(IconMakerConfigSO);

void IconMakerConfigSO::Visit(engine::FieldVisitor& v) {
    v.Field("_iosContent", _iosContent);
    v.Field("_androidContent", _androidContent);
    v.Field("_bashScript", _bashScript);
    v.Field("ReferenceIcon", ReferenceIcon.PathField());
}

}  // namespace kelvane
