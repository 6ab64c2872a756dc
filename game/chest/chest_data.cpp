/*
 * Binds a chest template and its weight to authored field names.
 */
#include "game/chest/chest_data.h"

namespace kelvane {

void ChestData::Visit(engine::FieldVisitor& v) {
    v.Field("_chestItem", _chestItem);
    v.Field("_weight", _weight);
}

}  // namespace kelvane
