#pragma once
// LevelScreenshots: saves a PNG of every level's first frame after the ball's release and
// of every win screen, for looking at runs made without a window.
//
// Files go into the folder given at install (created when missing):
//   level-<LLL>-<board>-play.png   the first frame drawn after the release
//   level-<LLL>-<board>-win.png    the win screen, once it has been shown for a moment
//   level-<LLL>-<board>-chests.png the chest room after that win, its chests revealed
// where LLL is the level number (three digits at least) and board the board's template
// name. A level played again overwrites its pictures. Needs a render target (the headless
// game makes an offscreen one when asked for screenshots).
#include <string>

namespace kelvane {

class LevelScreenshots {
public:
    /// Starts saving into folder; replaces an earlier install.
    static void Install(const std::string& folder);
    /// Stops saving.
    static void Uninstall();
    /// Frames a win screen is shown before its picture is taken.
    static constexpr int kWinFrames = 40;
    /// Frames the chest room is shown before its picture is taken.
    static constexpr int kChestFrames = 80;
};

}  // namespace kelvane
