/*
 * Loads the level first and opens the gameplay panel second. Each step checks its own object, so a
 * missing level starter does not keep the panel from opening.
 */
#include "game/win/back_to_game.h"

#include "engine/core/scene_object.h"
#include "game/levels/level_starter.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace kelvane {

void BackToGame::LoadLevelAndPlay() {
    if (LevelStarter* starter = engine::SceneObject::FindObjectOfType<LevelStarter>())
        starter->LoadLevel(false);
    if (UI* ui = UI::Instance()) ui->Open(static_cast<int>(EPanelType::GamePlayPanel));
}

}  // namespace kelvane
