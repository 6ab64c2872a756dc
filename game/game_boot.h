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
    /// Starts the helper threads of the start-up: the first scene's file (and the skeletons
    /// it names) read on one, so that Boot finds it parsed, and the preferences writer.
    /// Call before engine::App::Run, which opens the window meanwhile.
    static void StartAhead(const GameOptions& options);
    /// The options the game was started with.
    static const GameOptions& Options();
};

}  // namespace kelvane
