#pragma once
// AutoplayBot: plays levels headless with the boards' recorded solutions, through the real
// input path, and reports each level's end on standard output.
//
// The bot runs between the frames of the headless driver (engine::App::SetStepCallback). It
// presses through the screens as a player would, with touches made by engine::ScriptedInput
// on a part of the buttons' rectangles that no other interface covers: the way into play
// (the privacy consent, the menu's play button, a button that opens the gameplay panel);
// on a win screen the chest room when three keys are held, else the gift's video (and, on
// every second win screen, the video that multiplies its coins) and then the next-level
// button, or the way on without a reward when no video comes; in the chest room a closed
// chest for every key, one more batch of keys for a video, then the way out. A win screen
// that offers no way on for ten seconds is left through LevelStarter::LoadLevel. Rewarded
// videos are watched to their end; other adverts that cover the screen are closed. On the
// board it plays the solution stored for the board's template
// (game/autoplay/board_solution.h), counted from the board's creation; a board that waited
// under a menu starts the schedule whole periods of the board later; what is left of a
// ball's schedule when its board ends is dropped. After each end the level flow acts on
// (LevelManager::LevelEndedAction: a won board's ball lost under the win screen ends
// nothing), once the level starter has handled it, it prints
//
//   level-end level=L stage=S pool=P board=B win=0|1 frames=F next-level=L2 next-pool=P2 coins=C
//   keys=K
//
// and after the given number of ends, and a moment for the last screen's picture when
// asked, it asks the app to quit (the profile is saved then).
// When no level flow shows up after the first few seconds, the bot loads the "Game" scene
// itself, as the loading screen would; when no level ends for ten minutes of game time it
// logs an error and stops.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
}

namespace kelvane {

class AutoplayBot {
public:
    /// Starts the bot for `levels` level ends (0 quits at once), lingering `lingerFrames`
    /// frames after the last one before it quits. Installs the step callback and the level
    /// listeners; call once at boot, before the game scene loads. With `soakSeed` it plays
    /// a soak session with choices from that seed (game/autoplay/soak_player.h).
    static void Install(int levels, int lingerFrames = 0, std::optional<int> soakSeed = {});
    /// Stops the bot and removes its listeners.
    static void Uninstall();
    /// Level ends reported so far.
    static int LevelsReported();
    /// Where the report lines go (standard output unless set; kept across installs);
    /// nullptr writes nowhere.
    static void SetReportOutput(std::FILE* out);

    /// Where a press reaches the button now (screen pixels, origin bottom-left): its middle,
    /// else another point of it that no other interface covers; nothing when the button
    /// cannot be pressed.
    static std::optional<engine::Vector2> PressPointOf(engine::Button& button);
    /// Where to press the first pressable button that leads to a component of this content
    /// name (one on the button's own object or the target of one of its authored calls).
    static std::optional<engine::Vector2> FindButtonTo(const char* componentName);

    /// The pool's name as the report writes it ("Start_ST", "Main_ST", "Bonus_ST"; the
    /// number itself for an unknown value).
    static std::string PoolName(int pool);
};

}  // namespace kelvane
