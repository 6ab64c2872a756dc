/*
 * Binds an authored store item to its content fields; the sprite is read and written through its
 * path field.
 */
#include "game/store/store_item_settings.h"

namespace kelvane {

ENGINE_REGISTER_ASSET(StoreItemSettings);

void StoreItemSettings::Visit(engine::FieldVisitor& v) {
    v.Field("_id", _id);
    v.Field("_sprite", _sprite.PathField());
    v.Field("_price", _price);
    v.Field("_isLocked", _isLocked);
    v.Field("_canBeSell", _canBeSell);
    v.Field("_videoAdsCount", _videoAdsCount);
}

}  // namespace kelvane
