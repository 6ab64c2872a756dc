#pragma once
// Starting the game: platform pieces, content, the first scene and the main manager.
#include "game/game_options.h"

namespace kelvane {

class GameBoot {
public:
    /// Runs once the app layer is up (a window unless headless). Opens the data folder and
    /// the preferences store, points the content at its folder, picks the platform
    /// backends, loads the first scene and starts the main manager. False when the game
    /// cannot start (logged).
    static bool Boot(const GameOptions& options);
    /// Starts reading the first scene's file on a helper thread, so that Boot finds it
    /// parsed: call before engine::App::Run, which opens the window meanwhile.
    static void ReadFirstSceneAhead(const GameOptions& options);
    /// The options the game was started with.
    static const GameOptions& Options();
};

}  // namespace kelvane
