/*
 * Lights a row of indicators from the front, up to a given count.
 */
#include "game/chest/keys_controller.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace kelvane::chest {

ENGINE_REGISTER_COMPONENT_AS(KeysController, "Chest.KeysController");

void KeysController::Visit(engine::FieldVisitor& v) { v.Field("_keys", _keys); }

void KeysController::Initialize(int keyNumbers) {
    for (const auto& k : _keys)
        if (auto* o = k.Get()) o->SetActive(false);
    // Negative counts are raised to 0 before the cast, which would make them huge: -1 gives 0, and
    // 7 with 5 indicators gives 5.
    const std::size_t shown = std::min(static_cast<std::size_t>(std::max(keyNumbers, 0)), _keys.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (auto* o = _keys[i].Get()) o->SetActive(true);
}

}  // namespace kelvane::chest
