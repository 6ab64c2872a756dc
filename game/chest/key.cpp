/*
 * Keeps the two looks of a key indicator opposite; the held look's own active flag serves as the
 * stored state.
 */
#include "game/chest/key.h"

#include "engine/core/scene_object.h"

namespace kelvane::chest {

ENGINE_REGISTER_COMPONENT_AS(Key, "Chest.Key");

void Key::Visit(engine::FieldVisitor& v) {
    v.Field("_keyEnabled", _keyEnabled);
    v.Field("_keyDisabled", _keyDisabled);
}

void Key::SetActive(bool value) {
    if (auto* held = _keyEnabled.Get()) held->SetActive(value);
    if (auto* empty = _keyDisabled.Get()) empty->SetActive(!value);
}

// Without a held look this stays false, even after SetActive(true).
bool Key::IsActive() const {
    const auto* held = _keyEnabled.Get();
    return held && held->ActiveSelf();
}

}  // namespace kelvane::chest
