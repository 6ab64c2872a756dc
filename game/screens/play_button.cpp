/*
 * Runs the short exit sequence between a click on play and the opening of the gameplay panel.
 * ShowPanel blocks input and starts the routine, which hides the image, plays the animations,
 * waits, restores the menu and opens the panel. `_routine` is nonzero while that runs and so
 * guards against a second start; OnEnable resets it all if the menu was switched off midway.
 */
#include "game/screens/play_button.h"

#include "engine/anim/animator.h"
#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(PlayButton);

void PlayButton::Visit(engine::FieldVisitor& v) {
    v.Field("_button", _button);
    v.Field("_canvasGroup", _canvasGroup);
    v.Field("_buttonGraphic", _buttonGraphic);
    v.Field("_waitTime", _waitTime);
    v.Field("_store", _store);
    v.Field("_storeAnimId", _storeAnimId);
    v.Field("_vibro", _vibro);
    v.Field("_vibroAnimId", _vibroAnimId);
}

void PlayButton::Awake() {
    if (!_button) _button.Reset(GetComponent<engine::Button>());
    if (engine::Button* button = _button.Get())
        _clickToken = button->OnClick().AddListener([this] { ShowPanel(); });
}

void PlayButton::OnEnable() {
    // A routine cut short never reaches its own call that lets input through again.
    SetInputAllowed(true);
    // The routine stopped with the menu: the button comes back whole.
    if (engine::Graphic* g = _buttonGraphic.Get()) g->SetEnabled(true);
    // A handle left over here would make ShowPanel ignore every later click.
    _routine = 0;
}

void PlayButton::OnDestroy() {
    if (engine::Button* button = _button.Get()) button->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
}

void PlayButton::SetInputAllowed(bool allowed) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(allowed);
}

void PlayButton::ShowPanel() {
    // A second click while the exit animations play changes nothing.
    if (_routine) return;
    SetInputAllowed(false);
    _routine = StartRoutine(ShowPanelRoutine());
}

engine::Routine PlayButton::ShowPanelRoutine() {
    if (engine::Graphic* g = _buttonGraphic.Get()) g->SetEnabled(false);
    if (engine::Animator* store = _store.Get()) store->Play(_storeAnimId);
    if (engine::Animator* vibro = _vibro.Get()) vibro->Play(_vibroAnimId);
    co_await engine::WaitSeconds{_waitTime};
    // The state is restored before Open, because opening a panel may switch this menu off and stop
    // the routine at that point.
    _routine = 0;
    SetInputAllowed(true);
    if (engine::Graphic* g = _buttonGraphic.Get()) g->SetEnabled(true);
    if (UI* ui = UI::Instance())
        ui->Open(static_cast<int>(EPanelType::GamePlayPanel));
    else
        engine::Log::Error("PlayButton on \"" + Name() + "\": no panel manager to open the game");
}

}  // namespace kelvane
