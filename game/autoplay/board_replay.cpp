#include "game/autoplay/board_replay.h"

#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/basket.h"
#include "game/levels/level.h"
#include "game/levels/level_place.h"

namespace kelvane {

namespace {
using Pool = LevelManager::ELevelSelectionPool;
// 1 January 2027, local: replays never read the machine's clock.
constexpr double kClockStart = 63'900'000'000.0;
// The shared random generator's seed for every replay.
constexpr std::uint32_t kRandomSeed = 1;
// The basket's opening sits this far above its origin, along its up axis (metres).
constexpr float kBasketMouthHeight = 0.25f;
}  // namespace

BoardReplay::BoardReplay(const BoardReplaySetup& setup) : _setup(setup) {
    if (setup.level < 0 || setup.stage < 0) {
        _error = "the level and the stage are numbers from 0 up";
        return;
    }
    // The statics reset closes the preferences store: it is opened again on its folder
    // and emptied, so every replay starts from a first launch.
    const std::string prefsFolder =
        engine::PrefsStore::IsOpen() ? engine::PrefsStore::Folder() : "";
    engine::World::Reset();
    engine::Statics::ResetAll();
    engine::WallClock::UseVirtual(kClockStart);
    // The shared generator decides, for one, whether the board shows its key; seeded, a
    // replay draws the same whatever used the generator before.
    engine::Random::InitState(kRandomSeed);
    if (!prefsFolder.empty() && engine::PrefsStore::Open(prefsFolder))
        engine::PrefsStore::DeleteAll();

    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    engine::SceneObject::Create("LevelPlace")->AddComponent<LevelPlace>();

    MainManager::FirstInit();
    if (!MainManager::TryInstance()) {
        _error = "the main manager template is missing from the content";
        return;
    }
    ProfileData& profile = MainManager::Instance()->GetProfile().Data();
    profile.SetLevel(setup.level);
    profile.SetStage(setup.stage);
    profile.SetLevelManagerSelection(static_cast<int>(setup.pool));
    // The key stage is this stage, so a board with a key spawner may show its key.
    profile.SetStageWithKey(setup.stage);

    LevelManager* manager = LevelManager::Instance();
    if (!manager)
        manager = engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
    const engine::TemplateRef<Level> board{setup.board};
    // Only this board in every pool; a start board sits at its level index.
    std::vector<engine::TemplateRef<Level>> start(
        static_cast<std::size_t>(setup.level + setup.stage + 1), board);
    manager->SetPools(std::move(start), {board}, {board});

    _input = std::make_unique<engine::ScriptedInput>();
    _endedToken = Level::OnLevelEnded.Subscribe([this](bool win) {
        if (_ended || _creationFrame < 0) return;
        _ended = true;
        _won = win;
        _endFrame = Frame();
    });
    _startedToken = Level::OnLevelStarted.Subscribe([this] {
        if (_releaseFrame < 0) _releaseFrame = Frame();
    });

    for (int i = 0; i < setup.warmupFrames; ++i) Step();
    if (setup.createBeforeSteps) {
        _createHook = engine::World::AddHook(engine::FramePhase::Input, [this](float) {
            if (_creationFrame < 0) CreateBoard();
        });
        Step();
        engine::World::RemoveHook(_createHook);
        _createHook = -1;
    } else {
        CreateBoard();
    }
}

BoardReplay::~BoardReplay() {
    Level::OnLevelEnded.Unsubscribe(_endedToken);
    Level::OnLevelStarted.Unsubscribe(_startedToken);
    if (_createHook >= 0) engine::World::RemoveHook(_createHook);
    // Quit first, so that nothing hears of the board torn down with the world.
    engine::World::SendApplicationQuit();
    _input.reset();
    engine::World::Reset();
}

void BoardReplay::CreateBoard() {
    _creationFrame = engine::Time::FrameCount();
    LevelManager* manager = LevelManager::Instance();
    manager->LoadLevel(_setup.pool, _setup.level, _setup.stage);
    _board.Reset(manager->CurrentLevel());
    if (!_board) {
        _error = "the board \"" + _setup.board + "\" does not load (see the log)";
        return;
    }
    if (Basket* basket = _board->Owner().GetComponentInChildren<Basket>()) {
        const engine::Transform& t = basket->GetTransform();
        _basketMouth = t.Position() + t.Up() * kBasketMouthHeight;
    }
}

void BoardReplay::Schedule(const std::vector<BoardSolution::Touch>& touches, int shift) {
    if (!_input || _creationFrame < 0) return;
    const engine::Vector2 at = TouchPoint();
    for (const BoardSolution::Touch& t : touches) {
        _input->DownAt(_creationFrame + t.down + shift, 0, at);
        _input->UpAt(_creationFrame + t.up + shift, 0, at);
    }
}

void BoardReplay::Step() {
    engine::WallClock::Advance(kFrameTime);
    engine::World::Frame(kFrameTime);
}

bool BoardReplay::RunToEnd(const std::function<bool(BoardReplay&)>& observer) {
    if (!Loaded()) return false;
    while (!_ended && Frame() < _setup.maxFrames) {
        Step();
        if (observer && !observer(*this)) break;
    }
    return Won();
}

int BoardReplay::Frame() const {
    if (_creationFrame < 0) return -1;
    return static_cast<int>(engine::Time::FrameCount() - _creationFrame);
}

BallObject* BoardReplay::Ball() const {
    Level* board = _board.Get();
    return board ? dynamic_cast<BallObject*>(board->CurrentBall()) : nullptr;
}

int BoardReplay::Coins() const {
    const Level* board = _board.Get();
    return board ? board->CoinsCollected() : 0;
}

int BoardReplay::Keys() const {
    return Saves::ChestKeys().Value();
}

engine::Vector2 BoardReplay::TouchPoint() {
    const engine::Vector2 screen = engine::Input::ScreenSize();
    return {screen.x * 0.5f, screen.y * 0.45f};
}

}  // namespace kelvane
