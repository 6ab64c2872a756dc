#pragma once
// The game's command line.
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct GameOptions {
    bool headless = false;
    /// Frames to run; -1 until the player quits.
    long long frames = -1;
    std::string dataDir;
    std::string contentDir;
    /// Opens the physics sandbox instead of the game.
    bool sandbox = false;
    /// Folder for screenshots (PNG); empty for none.
    std::string screenshotDir;
    /// Levels the bot plays; -1 for no bot.
    int autoplay = -1;
    /// With the bot: plays a soak session with choices drawn from this seed.
    std::optional<int> soakSeed;
    /// The device's system API level (desktop stand-in for a phone's version).
    int apiLevel = 33;
    int windowWidth = 540;
    int windowHeight = 960;
    /// Prints "first-frame" on standard output once the first frame is shown (start-up
    /// timing by a parent process).
    bool markFirstFrame = false;
    /// With headless: every frame is drawn into an offscreen target of the window's size, as
    /// a window would show it (drawing and memory measured without a display).
    bool drawFrames = false;
    bool help = false;
};

/// Parses the arguments (without the program name). On a bad argument returns nothing and
/// sets error to a one-line explanation.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args,
                                            std::string& error);

/// The usage text printed by --help.
const char* GameUsage();

}  // namespace kelvane
