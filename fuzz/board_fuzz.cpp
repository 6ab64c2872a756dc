// Plays a board made from the fuzzed text. The text is a board's template (a Level root
// with its pieces, as under content/templates/boards/, nesting the shipped templates);
// the level manager brings it into play as it does a board placed in the scene, touches
// release the ball and work the levers, and the board runs for five seconds of play
// headless. Any text must either be refused with a reason or play without a crash, a leak
// or undefined behaviour.
//
// The game's objects are made for every board and all destroyed after it, with the
// clocks, the physics world, the shared random generator, the preferences and the input
// started again, so a board plays the same whichever boards ran before. The resource
// store's prototypes of the shipped templates stay (they never wake, and loading them
// again for every board would cost most of the run) until the whole engine is reset every
// kBoardsPerReset boards, which also drops the store's memory of paths that failed.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/template_loader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_folder.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_place.h"

using fuzzing::Check;

namespace {

// 1/60 s frames for five seconds of play, time for the ball to meet most of its board.
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kFrames = 300;
// The first touch releases the ball; the later ones hold the levers (frames from the
// board's creation).
constexpr std::pair<int, int> kTouches[] = {{2, 4}, {30, 60}, {90, 130}, {170, 200}, {240, 270}};
constexpr double kClockStart = 63'900'000'000.0;  // 1 January 2027
constexpr long long kBoardsPerReset = 4096;

// The level the board is played at; the input's length picks one, so an input always
// plays the same way. Levels 0 to 2 run the lever tutorial, 3 is a later start level.
constexpr int kLevels[] = {6, 0, 3, kelvane::GameConstants::LevelsPerBonusLevel};

long long g_boards = 0;

// The whole engine as at start-up, the resource store empty; the store is opened again.
void ResetEngine() {
    engine::World::Reset();
    engine::Statics::ResetAll();
    Check(engine::PrefsStore::Open(fuzzing::ScratchFolder()));
}

// Everything of the last board gone, and the engine's clocks and shared state as at start.
void Clean() {
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<engine::SceneObject*> roots;
        engine::World::ForEachObject([&](engine::SceneObject& o) {
            if (o.GetScene() && !o.GetTransform().Parent()) roots.push_back(&o);
        });
        if (roots.empty()) break;
        for (engine::SceneObject* r : roots) engine::SceneObject::DestroyImmediate(r);
        engine::World::FlushDestroyed();
    }
    std::size_t left = 0;
    engine::World::ForEachObject([&](engine::SceneObject& o) { left += o.GetScene() != nullptr; });
    Check(left == 0);  // nothing may keep making objects as the last ones go
    engine::PhysicsWorld::Reset();
    engine::Time::Reset();
    // A frame too long for the step cap drops the physics backlog, so every board starts
    // at the same phase of the 0.02 s step against the frames.
    engine::World::Frame(1.0f);
    engine::Time::Reset();
    engine::WallClock::UseVirtual(kClockStart);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    kelvane::Saves::Reset();
    engine::PrefsStore::DeleteAll();
    engine::Random::InitState(0);
    engine::Haptics::UseRecording().Clear();
}

void Play(kelvane::Level& board, int level) {
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    engine::SceneObject::Create("LevelPlace")->AddComponent<kelvane::LevelPlace>();
    kelvane::MainManager::FirstInit();
    Check(kelvane::MainManager::TryInstance() != nullptr);
    kelvane::ProfileData& profile = kelvane::MainManager::Instance()->GetProfile().Data();
    kelvane::LevelManager* manager = kelvane::LevelManager::Instance();
    Check(manager != nullptr);
    profile.SetLevel(level);
    profile.SetLevelManagerSelection(static_cast<int>(manager->GetLevelSelectionType(level)));

    engine::ScriptedInput input;
    manager->LoadLevelFromScene(&board, true);
    if (!manager->CurrentLevel()) return;
    const engine::Vector2 at = engine::Input::ScreenSize() * 0.5f;
    const long long start = engine::Time::FrameCount();
    for (const auto& [down, up] : kTouches) {
        input.DownAt(start + down, 0, at);
        input.UpAt(start + up, 0, at);
    }
    bool ended = false;
    const auto token = kelvane::Level::OnLevelEnded.Subscribe([&](bool) { ended = true; });
    for (int i = 0; i < kFrames && !ended; ++i) {
        engine::WallClock::Advance(kFrameTime);
        engine::World::Frame(kFrameTime);
    }
    kelvane::Level::OnLevelEnded.Unsubscribe(token);
    engine::World::SendApplicationQuit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Haptics::UseRecording();
        return true;
    }();
    (void)ready;
    if (g_boards++ % kBoardsPerReset == 0) {
        ResetEngine();
        Clean();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ContentError err;
    engine::SceneObject* prototype = engine::TemplateLoader::Build(text, "fuzz/board.json", err);
    if (!prototype) {
        Check(err.Failed());  // a board that does not load says why
        return 0;
    }
    if (auto* board = prototype->GetComponent<kelvane::Level>())
        Play(*board, kLevels[size % std::size(kLevels)]);
    Clean();
    engine::SceneObject::DestroyImmediate(prototype);
    return 0;
}
