#include "game/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/gameplay/ball_object.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_panels.h"
#include "game/levels/level_starter.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/open_panel_button.h"
#include "game/screens/ui.h"

namespace kelvane {

namespace {

// Frames the bot looks at a win screen before it moves on (a player reads it first).
constexpr long long kWinLookFrames = 45;
// Frames after which a win screen without a next-level button is left through the starter.
constexpr long long kWinGiveUpFrames = 600;
// Frames between two presses of the interface, so a screen can change in between.
constexpr long long kPressCooldown = 20;
// Frames after start without a level flow before the bot loads the game scene itself.
constexpr long long kGameSceneWait = 300;
// The finger the bot presses buttons with; the board's touches use finger 0.
constexpr int kButtonFinger = 1;
// Frames (ten minutes of game time) without a level end after which the bot gives up.
constexpr long long kStallFrames = 60LL * 60 * 10;
// An advert's cover is closed with the close button of the advert overlay.
constexpr const char* kAdOverlay = "AdOverlay";
constexpr const char* kAdClose = "Close";

// Components whose button leads into play or on to the next level, by their content
// names, in order of preference: on the win screen the next-level button, then the button
// that goes on to the coming level without the reward; elsewhere the menu's play button
// and the privacy consent.
constexpr const char* kWinWaysOn[] = {"WinScreenNextLevelButton", "WinScreenPlayButton"};
constexpr const char* kWaysIn[] = {"PlayButton", "AcceptPrivacyPolicyButton"};

// A board as the bot met it.
struct BoardRecord {
    engine::Ref<Level> board;
    long long created = -1;
    int level = 0;
    int stage = 0;
    int pool = 0;
    std::string name;
    std::optional<BoardSolution> solution;
    bool scheduled = false;
};

struct EndRecord {
    BoardRecord board;
    bool win = false;
    long long frames = 0;
};

struct BotState {
    bool installed = false;
    int target = 0;
    int reported = 0;
    int linger = 0;
    long long quitAt = -1;
    long long startFrame = 0;
    std::unique_ptr<engine::ScriptedInput> input;
    BoardRecord current;
    long long pendingCreation = -1;
    std::vector<EndRecord> ends;
    long long lastPress = -1'000'000;
    long long lastProgress = 0;
    long long winShownAt = -1;
    bool gameSceneRequested = false;
    engine::EventToken loadedToken = 0;
    engine::EventToken endedToken = 0;
    engine::EventToken restartedToken = 0;
};

BotState& S() {
    static BotState s;
    return s;
}

std::FILE*& ReportOutput() {
    static std::FILE* out = stdout;
    return out;
}

ProfileData* Profile() {
    MainManager* main = MainManager::TryInstance();
    return main ? &main->GetProfile().Data() : nullptr;
}

// Fills the record of the board the level manager made last.
void ResolveBoard(BotState& s) {
    const LevelManager* manager = LevelManager::TryInstance();
    if (!manager || !manager->CurrentLevel()) return;
    BoardRecord r;
    r.board.Reset(manager->CurrentLevel());
    r.created = s.pendingCreation;
    r.level = manager->CurLevel();
    r.stage = manager->CurStage();
    r.pool = static_cast<int>(manager->CurSelectionType());
    const engine::TemplateRef<Level>& t = manager->CurrentTemplate();
    const engine::SceneObject* proto = t ? t.Prototype() : nullptr;
    r.name = proto ? proto->Name() : r.board->Owner().Name();
    if (t) {
        std::string why;
        r.solution = BoardSolution::Load(t.path, why);
        if (!r.solution)
            engine::Log::Error("autoplay: board " + r.name + " has no solution: " + why);
    }
    s.current = std::move(r);
}

void Report(const EndRecord& e) {
    const ProfileData* profile = Profile();
    const int nextLevel = profile ? profile->Level() : 0;
    const int nextPool = profile ? profile->LevelManagerSelection() : 0;
    std::FILE* out = ReportOutput();
    if (!out) return;
    std::fprintf(out,
                 "level-end level=%d stage=%d pool=%s board=%s win=%d frames=%lld next-level=%d "
                 "next-pool=%s coins=%d keys=%d\n",
                 e.board.level, e.board.stage, AutoplayBot::PoolName(e.board.pool).c_str(),
                 e.board.name.c_str(), e.win ? 1 : 0, e.frames, nextLevel,
                 AutoplayBot::PoolName(nextPool).c_str(), Saves::SoftCurrency().Value(),
                 Saves::ChestKeys().Value());
    std::fflush(out);
}

// A point of the button's rectangle on the screen where a press reaches it: the middle,
// else the first of a few other points of the rectangle that no other interface covers
// (a player taps the part of a button that shows).
std::optional<engine::Vector2> PressPoint(engine::Button& button) {
    if (!button.IsInteractable() || !button.Owner().ActiveInHierarchy()) return std::nullopt;
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Rect r = rect->ScreenRect();
    constexpr float kAcross[][2] = {{0.5f, 0.5f}, {0.5f, 0.8f}, {0.5f, 0.95f}, {0.2f, 0.5f},
                                    {0.8f, 0.5f}, {0.5f, 0.2f}, {0.2f, 0.9f},  {0.8f, 0.9f}};
    for (const auto& f : kAcross) {
        const engine::Vector2 at{r.x + r.width * f[0], r.y + r.height * f[1]};
        const engine::Graphic* hit = engine::EventSystem::Raycast(at);
        if (!hit) continue;
        const engine::Transform& t = hit->GetTransform();
        if (&t == &button.GetTransform() || t.IsChildOf(button.GetTransform())) return at;
    }
    return std::nullopt;
}

bool HasComponentNamed(const engine::SceneObject& o, const char* name) {
    for (const engine::Component* c : o.GetComponents<engine::Component>())
        if (std::string(c->TypeName()) == name) return true;
    return false;
}

// The first pressable button of the active interface that leads on: on the win screen the
// next-level way, elsewhere a way into play; a button that opens the gameplay panel comes
// after the named ones.
std::optional<engine::Vector2> FindWayOn(bool win) {
    std::vector<const char*> names;
    if (win)
        names.assign(std::begin(kWinWaysOn), std::end(kWinWaysOn));
    else
        names.assign(std::begin(kWaysIn), std::end(kWaysIn));
    std::vector<std::optional<engine::Vector2>> byName(names.size());
    std::optional<engine::Vector2> opener;
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
        const engine::SceneObject& o = button->Owner();
        std::size_t named = names.size();
        for (std::size_t i = 0; i < names.size() && named == names.size(); ++i)
            if (HasComponentNamed(o, names[i])) named = i;
        const auto* open = o.GetComponent<OpenPanelButton>();
        const bool opensPlay = open && open->PanelType() == EPanelType::GamePlayPanel;
        if (named == names.size() && !opensPlay) continue;
        std::optional<engine::Vector2> at = PressPoint(*button);
        if (!at) continue;
        if (named < names.size() && !byName[named]) byName[named] = at;
        if (opensPlay && !opener) opener = at;
    }
    for (const auto& at : byName)
        if (at) return at;
    return opener;
}

// The close button of an advert that covers the screen, when one shows.
std::optional<engine::Vector2> FindAdClose() {
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
        if (button->Owner().Name() != kAdClose) continue;
        bool inOverlay = false;
        for (const engine::Transform* t = button->GetTransform().Parent(); t && !inOverlay;
             t = t->Parent())
            inOverlay = HasComponentNamed(t->Owner(), kAdOverlay);
        if (!inOverlay) continue;
        if (std::optional<engine::Vector2> at = PressPoint(*button)) return at;
    }
    return std::nullopt;
}

void Press(BotState& s, engine::Vector2 at, long long now) {
    s.input->DownAt(now + 1, kButtonFinger, at);
    s.input->UpAt(now + 3, kButtonFinger, at);
    s.lastPress = now;
}

// Where the finger touches the board: the replays' point, or, when the interface covers
// it, another point of the middle of the screen that the interface leaves free.
engine::Vector2 BoardTouchPoint() {
    const engine::Vector2 screen = engine::Input::ScreenSize();
    const engine::Vector2 first = BoardReplay::TouchPoint();
    if (!engine::EventSystem::Raycast(first)) return first;
    constexpr float kOthers[][2] = {{0.5f, 0.6f}, {0.35f, 0.5f}, {0.65f, 0.5f}, {0.5f, 0.3f}};
    for (const auto& f : kOthers) {
        const engine::Vector2 at{screen.x * f[0], screen.y * f[1]};
        if (!engine::EventSystem::Raycast(at)) return at;
    }
    return first;
}

// Schedules the board's solution from its creation, later by whole periods of the board
// when the board waited (under a menu) past the first press.
void PlayBoard(BotState& s, long long now) {
    BoardRecord& r = s.current;
    r.scheduled = true;
    std::vector<BoardSolution::Touch> touches;
    int period = 1;
    if (r.solution) {
        touches = r.solution->touches;
        period = r.solution->period;
    } else {
        // Without a solution the ball is at least released, so the board can end.
        touches = {{30, 33}};
    }
    const long long earliest = now + 1;
    const long long first = r.created + touches.front().down;
    long long shift = 0;
    if (first < earliest) {
        const long long late = earliest - first;
        shift = period > 0 ? (late + period - 1) / period * period : late;
    }
    const engine::Vector2 at = BoardTouchPoint();
    for (const BoardSolution::Touch& t : touches) {
        s.input->DownAt(r.created + t.down + shift, 0, at);
        s.input->UpAt(r.created + t.up + shift, 0, at);
    }
}

bool BoardWaitsForRelease(const BotState& s) {
    const Level* board = s.current.board.Get();
    if (!board) return false;
    const auto* ball = dynamic_cast<const BallObject*>(board->CurrentBall());
    return ball && !ball->Active();
}

void Step() {
    BotState& s = S();
    if (!s.installed) return;
    const long long now = engine::Time::FrameCount();

    if (s.pendingCreation >= 0) {
        ResolveBoard(s);
        s.pendingCreation = -1;
    }
    // The level starter handled each end inside the frame that raised it.
    for (const EndRecord& e : s.ends) {
        if (s.reported >= s.target) break;
        Report(e);
        ++s.reported;
        s.lastProgress = now;
    }
    s.ends.clear();
    if (s.reported < s.target && now - s.lastProgress > kStallFrames) {
        engine::Log::Error("autoplay: no level ended for " + std::to_string(kStallFrames) +
                           " frames; stopping after " + std::to_string(s.reported) + " levels");
        s.target = s.reported;
    }
    if (s.reported >= s.target) {
        if (s.quitAt < 0) s.quitAt = now + s.linger;
        if (now >= s.quitAt) engine::AppLifecycle::RequestQuit();
        return;
    }
    if (s.input->Pending() > 0) return;  // a schedule or a press is still under way

    const UI* ui = UI::Instance();
    const bool winShown = ui && ui->CurrentPanelId() == static_cast<int>(EPanelType::Win);
    if (!winShown) s.winShownAt = -1;

    if (!s.current.scheduled && BoardWaitsForRelease(s) && LevelPanels::GamePlayPanelOnTop()) {
        PlayBoard(s, now);
        return;
    }
    if (now - s.lastPress < kPressCooldown) return;
    // An advert covering the screen is closed first: nothing under it can be pressed.
    if (std::optional<engine::Vector2> at = FindAdClose()) {
        Press(s, *at, now);
        return;
    }
    if (winShown) {
        if (s.winShownAt < 0) s.winShownAt = now;
        if (now - s.winShownAt < kWinLookFrames) return;
        if (std::optional<engine::Vector2> at = FindWayOn(true)) {
            Press(s, *at, now);
        } else if (now - s.winShownAt > kWinGiveUpFrames) {
            if (auto* starter = engine::SceneObject::FindObjectOfType<LevelStarter>()) {
                engine::Log::Warning(
                    "autoplay: the win screen shows no next-level button; loading the next level");
                starter->LoadLevel(false);
                if (UI* panels = UI::Instance())
                    panels->Open(static_cast<int>(EPanelType::GamePlayPanel));
                s.winShownAt = -1;
            }
        }
        return;
    }
    if (!LevelPanels::GamePlayPanelOnTop()) {
        if (std::optional<engine::Vector2> at = FindWayOn(false)) Press(s, *at, now);
        return;
    }
    if (!s.gameSceneRequested && now - s.startFrame > kGameSceneWait &&
        !engine::SceneObject::FindObjectOfType<LevelStarter>() &&
        !engine::World::GetSceneByName("Game")) {
        engine::Log::Info("autoplay: no level flow after boot; loading the game scene");
        engine::World::LoadSceneAsync("Game", true);
        s.gameSceneRequested = true;
    }
}

}  // namespace

void AutoplayBot::Install(int levels, int lingerFrames) {
    BotState& s = S();
    Uninstall();
    s.installed = true;
    s.target = levels;
    s.linger = std::max(0, lingerFrames);
    s.reported = 0;
    s.startFrame = engine::Time::FrameCount();
    s.lastProgress = s.startFrame;
    s.input = std::make_unique<engine::ScriptedInput>();
    s.loadedToken = Level::OnLevelLoaded.Subscribe([] {
        BotState& st = S();
        st.pendingCreation = engine::Time::FrameCount();
    });
    s.endedToken = Level::OnLevelEnded.Subscribe([](bool win) {
        BotState& st = S();
        // A board made in the step's frame and ended before the step met it is read now.
        if (st.pendingCreation >= 0) {
            ResolveBoard(st);
            st.pendingCreation = -1;
        }
        EndRecord e;
        e.board = st.current;
        e.win = win;
        e.frames = st.current.created >= 0 ? engine::Time::FrameCount() - st.current.created : 0;
        st.ends.push_back(std::move(e));
        // This ball is over: nothing more is played until a new board or ball comes.
        st.current.scheduled = true;
    });
    // A board that keeps going after a loss gets a new ball: its schedule is played again.
    s.restartedToken =
        LevelManager::OnBallRestarted.Subscribe([] { S().current.scheduled = false; });
    engine::App::SetStepCallback([](long long) { Step(); });
}

void AutoplayBot::Uninstall() {
    BotState& s = S();
    if (!s.installed) return;
    Level::OnLevelLoaded.Unsubscribe(s.loadedToken);
    Level::OnLevelEnded.Unsubscribe(s.endedToken);
    LevelManager::OnBallRestarted.Unsubscribe(s.restartedToken);
    engine::App::SetStepCallback(nullptr);
    s = BotState{};
}

int AutoplayBot::LevelsReported() {
    return S().reported;
}

void AutoplayBot::SetReportOutput(std::FILE* out) {
    ReportOutput() = out;
}

std::string AutoplayBot::PoolName(int pool) {
    switch (static_cast<LevelManager::ELevelSelectionPool>(pool)) {
        case LevelManager::ELevelSelectionPool::Start_ST:
            return "Start_ST";
        case LevelManager::ELevelSelectionPool::Main_ST:
            return "Main_ST";
        case LevelManager::ELevelSelectionPool::Bonus_ST:
            return "Bonus_ST";
    }
    return std::to_string(pool);
}

}  // namespace kelvane
