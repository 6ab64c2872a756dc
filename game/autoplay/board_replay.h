#pragma once
// BoardReplay: one board played headless through the real input path, for the board
// solver, the solution tests and the benchmarks.
//
// Construction empties the world (objects, clocks, statics, the preferences entries of the
// open store), seeds the shared random generator, starts the main manager from its
// template, puts the profile on the board's level, and creates the board through
// LevelManager::LoadLevel, as the level starter does, after `warmupFrames` frames (which
// moves the fixed physics step's phase against the frames). The finger is an
// engine::ScriptedInput touch at TouchPoint(), scheduled in frames from the board's
// creation, so the board sees it exactly as a player's touch. Frames are 1/60 s with the
// virtual wall clock advancing alongside, as in the headless driver, so a replay repeats
// exactly. Needs an open preferences store (engine::PrefsStore::Open).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/scripted_input.h"
#include "game/autoplay/board_solution.h"
#include "game/levels/level_manager.h"

namespace kelvane {

class BallObject;
class Level;

/// How a board is brought into play for one replay.
struct BoardReplaySetup {
    /// The board's template path.
    std::string board;
    LevelManager::ELevelSelectionPool pool = LevelManager::ELevelSelectionPool::Main_ST;
    /// Level number and stage the board is played under (zones and the tutorial follow them).
    int level = 0;
    int stage = 0;
    /// Frames run before the board is created.
    int warmupFrames = 0;
    /// Creates the board at the start of a frame, before its physics steps (as a button
    /// press does); otherwise between two frames (as a load at the end of a frame does).
    bool createBeforeSteps = false;
    /// Frames after creation at which a replay that has not ended gives up.
    int maxFrames = 3600;
};

class BoardReplay {
public:
    /// Seconds per frame (the headless driver's frame).
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit BoardReplay(const BoardReplaySetup& setup);
    /// Quits the way the app does and empties the world.
    ~BoardReplay();
    BoardReplay(const BoardReplay&) = delete;
    BoardReplay& operator=(const BoardReplay&) = delete;

    /// True when the board was created; otherwise Error() says why.
    bool Loaded() const { return _board.Get() != nullptr; }
    const std::string& Error() const { return _error; }
    const BoardReplaySetup& Setup() const { return _setup; }

    /// Schedules the touches, every frame moved later by shift frames.
    void Schedule(const std::vector<BoardSolution::Touch>& touches, int shift = 0);
    /// Runs one frame.
    void Step();
    /// Steps until the board ends or maxFrames have passed since creation, calling the
    /// observer after every frame; true for a win. The observer may return false to stop.
    bool RunToEnd(const std::function<bool(BoardReplay&)>& observer = {});

    /// Frames since the board's creation.
    int Frame() const;
    /// The absolute frame number (engine::Time::FrameCount) of the board's creation.
    long long CreationFrame() const { return _creationFrame; }
    bool Ended() const { return _ended; }
    bool Won() const { return _ended && _won; }
    /// Frames from creation to the end; -1 before it.
    int EndFrame() const { return _endFrame; }

    /// The board; nullptr once it is gone.
    Level* Board() const { return _board.Get(); }
    /// The board's ball now in play (teleports may swap it); nullptr when none.
    BallObject* Ball() const;
    /// True once the first touch released the ball.
    bool Released() const { return _releaseFrame >= 0; }
    /// Frames from creation to the release; -1 before it.
    int ReleaseFrame() const { return _releaseFrame; }
    /// Where the basket's opening is (world units).
    engine::Vector2 BasketMouth() const { return _basketMouth; }
    /// Coins the ball collected and keys the player holds.
    int Coins() const;
    int Keys() const;

    /// The screen point of the replay's finger (pixels, origin bottom-left): the middle of
    /// the screen, away from the corners where the interface keeps its buttons.
    static engine::Vector2 TouchPoint();

private:
    void CreateBoard();

    BoardReplaySetup _setup;
    std::string _error;
    std::unique_ptr<engine::ScriptedInput> _input;
    engine::Ref<Level> _board;
    long long _creationFrame = -1;
    bool _ended = false;
    bool _won = false;
    int _endFrame = -1;
    int _releaseFrame = -1;
    engine::Vector2 _basketMouth;
    engine::EventToken _endedToken = 0;
    engine::EventToken _startedToken = 0;
    int _createHook = -1;
};

}  // namespace kelvane
