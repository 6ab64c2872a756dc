#pragma once
// LevelPanels: the level flow's only contact with the panel manager.
namespace kelvane {

class LevelPanels {
public:
    /// True when the panel on top is the gameplay panel, or when the scene has no panel
    /// manager at all (boards played without screens: tools and replays).
    static bool GamePlayPanelOnTop();
    /// Opens the win panel; nothing without a panel manager.
    static void OpenWin();
};

}  // namespace kelvane
