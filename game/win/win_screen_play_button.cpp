/*
 * Forwards a button's click to BackToGame, which does all the work; the component holds no state.
 */
#include "game/win/win_screen_play_button.h"

#include "engine/content/persistent_event.h"
#include "game/win/back_to_game.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(WinScreenPlayButton);
ENGINE_REGISTER_METHOD(WinScreenPlayButton, OnClick);

void WinScreenPlayButton::OnClick() {
    BackToGame::LoadLevelAndPlay();
}

}  // namespace kelvane
