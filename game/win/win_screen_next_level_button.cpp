/*
 * Leads on from a won level, paying pending coins on the way. OnClick either goes on at once or
 * starts GrantReward, a timed routine that loads the level itself when done. The _granting flag
 * covers that time, so OnClick can ignore repeats and OnDisable knows whether there is anything to
 * undo.
 */
#include "game/win/win_screen_next_level_button.h"

#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/saves.h"
#include "game/win/back_to_game.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenNextLevelButton);
ENGINE_REGISTER_METHOD(WinScreenNextLevelButton, OnClick);

void WinScreenNextLevelButton::Visit(engine::FieldVisitor& v) {
    v.Field("_starsFx", _starsFx);
    v.Field("_canvasGroup", _canvasGroup);
}

void WinScreenNextLevelButton::OnClick() {
    if (_pendingReward <= 0) {
        BackToGame::LoadLevelAndPlay();
        return;
    }
    // A second click while the coins fly would start a second grant of the same reward.
    if (_granting) return;
    StartRoutine(GrantReward());
}

void WinScreenNextLevelButton::OnDisable() {
    if (!_granting) return;
    _granting = false;
    if (engine::SceneObject* fx = _starsFx.Get()) fx->SetActive(false);
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(true);
}

engine::Routine WinScreenNextLevelButton::GrantReward() {
    _granting = true;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(false);
    if (engine::SceneObject* fx = _starsFx.Get()) fx->SetActive(true);
    co_await engine::WaitSeconds{kGrantDelay};
    // The coins are added and the pending amount cleared with no wait in between. A grant cut off
    // before this point can be started again in full; one cut off later is not paid twice.
    Saves::SoftCurrency().Add(_pendingReward);
    _pendingReward = 0;
    co_await engine::WaitSeconds{kEffectTail};
    if (engine::SceneObject* fx = _starsFx.Get()) fx->SetActive(false);
    // Reset before leaving, so an OnDisable caused by the panel change finds nothing to undo.
    _granting = false;
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetInteractable(true);
    BackToGame::LoadLevelAndPlay();
}

}  // namespace kelvane
