/*
 * Keeps a row of icons in step with the saved key count, through a subscription that lasts from
 * Awake to OnDestroy.
 */
#include "game/screens/keys_ui_updater.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "game/foundation/saves.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(KeysUIUpdater);

void KeysUIUpdater::Visit(engine::FieldVisitor& v) {
    v.Field("_activeKeys", _activeKeys);
}

void KeysUIUpdater::Awake() {
    PrefsInt& keys = Saves::ChestKeys();
    _changedToken = keys.OnChanged.Subscribe([this](int value) { Apply(value); });
    Apply(keys.Value());
}

void KeysUIUpdater::OnDestroy() {
    // The listener captures this, so leaving it subscribed would let a later change call into a
    // destroyed component.
    Saves::ChestKeys().OnChanged.Unsubscribe(_changedToken);
    _changedToken = 0;
}

void KeysUIUpdater::Apply(int keys) {
    // With three icons and 2 keys, icons 0 and 1 are on and icon 2 is off. Zero turns them all
    // off, and a surplus of keys has no further effect.
    for (std::size_t i = 0; i < _activeKeys.size(); ++i)
        if (engine::SceneObject* icon = _activeKeys[i].Get())
            icon->SetActive(static_cast<int>(i) < keys);
}

}  // namespace kelvane
