#pragma once
// BackToGame: the way from a reward screen back into play.
namespace kelvane {

class BackToGame {
public:
    /// Has the scene's level starter load the level the profile now names (nothing when
    /// the scene has none), then opens the gameplay panel (nothing without a panel manager).
    static void LoadLevelAndPlay();
};

}  // namespace kelvane
