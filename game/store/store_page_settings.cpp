/*
 * Registers the list of store pages as a content asset.
 */
#include "game/store/store_page_settings.h"

namespace kelvane {

ENGINE_REGISTER_ASSET(StorePageSettings);

void StorePageSettings::Visit(engine::FieldVisitor& v) { v.Field("_storePages", _storePages); }

}  // namespace kelvane
