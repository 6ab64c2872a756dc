#pragma once
// SoakPlayer: the bot's way of playing a long and varied session (--soak SEED). Its choices
// come from the seed alone, so one seed makes the same choices again. The bot consults it at
// every step and for every ball; every action is a press on a button that shows, or a focus
// change of the app, as a player's would be.
//
// For each ball it picks a plan: the board's solution; a miss (the release, then a hold at
// the wrong moment: the ball is usually lost, else it rests somewhere); a skip (the release
// only, then the gameplay panel's skip button and its rewarded video); or the menu (the back
// button, which also asks for an interstitial; then, every other time, the store, where it
// unlocks a skin with coins or watches a video towards one, turns the pages and may take the
// coin video; then play again). A ball that does not end in time is skipped when the skip
// button shows, else left through the back button. At random moments, and on purpose while
// videos play and right after boards are made, it takes the focus away for a few driver
// steps (engine::AppLifecycle::SetFocus) and gives it back.
//
// Besides the bot's level-end lines it writes, to the bot's report output:
//
//   soak-loaded entries=N digest=H       at install: the preferences as read (PrefsDigest)
//   soak-event kind=K level=L [...]      one line for each thing done or met
//   memory level=L bytes=B               at the first step after each board is made, when
//                                        the board it replaced is gone (heap bytes)
//   soak-quit level=L stage=S pool=P coins=C keys=K skin=ID unlocked=N videos=V
//                                        when the bot asks the app to quit: what must be saved
//
// Event kinds: loss-reload and loss-respawn (a lost ball; the board reloaded or only a new
// ball came), skip (a stage won by the skip video), give-up (the back button on a ball that
// did not end), gift, coin-video, keys-video, store-video and store-coins-video (rewarded
// videos by what asked for them), chest-room, store, store-unlock, interstitial-press (the
// back button), interstitial (one showed), focus-lost (during=boot|video|board-load|play|
// screen), and fault (what=...: the game did not do what it should).
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "game/autoplay/board_solution.h"

namespace engine {
class ScriptedInput;
}

namespace kelvane {

class SoakPlayer {
public:
    /// Plays with choices drawn from the seed; presses through `input` (the bot's) and
    /// writes to `out` (nullptr: nowhere). Listens to the level, store and ad events and
    /// writes the soak-loaded line at once.
    SoakPlayer(int seed, engine::ScriptedInput& input, std::FILE* out);
    ~SoakPlayer();
    SoakPlayer(const SoakPlayer&) = delete;
    SoakPlayer& operator=(const SoakPlayer&) = delete;

    /// One bot step (called at every driver step, paused or not; `frame` is
    /// engine::Time::FrameCount()). True when the bot must do nothing else in this step:
    /// the focus is away, or the soak pressed something or waits for its own press.
    bool Step(long long frame);
    /// The touches for a ball that waits for release, in frames from the board's creation
    /// (`solution` may be null), played at `touchPoint` (screen pixels); empty when the ball
    /// is not to be released (the menu).
    std::vector<BoardSolution::Touch> PlanBall(const BoardSolution* solution,
                                               engine::Vector2 touchPoint, long long frame);
    /// The bot pressed a button that leads to a component of this content name.
    void NotePress(const char* name);
    /// Writes the soak-quit line; only the first call writes.
    void ReportQuit();

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace kelvane
