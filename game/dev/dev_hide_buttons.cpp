/*
 * Keeps one shared on/off state for the developer-only objects and pushes it onto them. A tap
 * flips the state, while enabling a component or changing the panel only applies it again, which
 * catches objects that appeared since. The cache holds references that may outlive their objects,
 * so they are checked before use.
 */
#include "game/dev/dev_hide_buttons.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/dev_mode_only.h"
#include "game/screens/ui.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevHideButtons);

const bool DevHideButtons::s_resetRegistered = engine::Statics::Register([] {
    s_active = true;
    Cache().clear();
});

// Built at the first call, so it is ready whichever static initializer asks for it first.
std::vector<engine::Ref<DevModeOnly>>& DevHideButtons::Cache() {
    static std::vector<engine::Ref<DevModeOnly>> cache;
    return cache;
}

void DevHideButtons::Visit(engine::FieldVisitor& v) { v.Field("_clickableTexts", _clickableTexts); }

void DevHideButtons::Awake() {
    (void)s_resetRegistered;
    // Outside developer mode there is no toggle button and no subscription, though OnEnable still
    // applies the state.
    if (!DevMode::On) return;
    for (auto& text : _clickableTexts)
        if (engine::Label* label = text.Get()) label->SetRaycastTarget(true);
    engine::Button* button = Owner().AddComponent<engine::Button>();
    button->OnClick().AddListener([this] { Toggle(); });
    if (UI* ui = UI::Instance()) {
        // Remembers the manager subscribed to, so OnDestroy unsubscribes from that one and not
        // from whatever Instance() returns by then.
        _ui.Reset(ui);
        _panelToken = ui->OnPanelChanged.Subscribe([](int) { Apply(); });
    }
}

void DevHideButtons::OnEnable() { Apply(); }

void DevHideButtons::OnDestroy() {
    if (UI* ui = _ui.Get()) ui->OnPanelChanged.Unsubscribe(_panelToken);
    _panelToken = 0;
}

void DevHideButtons::Toggle() {
    s_active = !s_active;
    Apply();
}

void DevHideButtons::Apply() {
    auto& cache = Cache();
    std::erase_if(cache, [](const engine::Ref<DevModeOnly>& r) { return !r; });
    // The true takes in inactive objects; a marker that was hidden before it was ever cached could
    // not be brought back otherwise.
    for (DevModeOnly* marker : engine::SceneObject::FindObjectsOfType<DevModeOnly>(true)) {
        const bool known = std::any_of(cache.begin(), cache.end(),
                                       [marker](const auto& r) { return r.Get() == marker; });
        if (!known) cache.emplace_back(marker);
    }
    // A copy: switching an object on or off may create or destroy others.
    const std::vector<engine::Ref<DevModeOnly>> marked = cache;
    for (const auto& r : marked)
        if (DevModeOnly* marker = r.Get()) marker->Owner().SetActive(s_active);
}

// Counts live references without pruning, so the cache itself may be longer than the result.
std::size_t DevHideButtons::CachedCount() {
    return static_cast<std::size_t>(
        std::count_if(Cache().begin(), Cache().end(), [](const auto& r) { return static_cast<bool>(r); }));
}

}  // namespace kelvane
