#include "game/autoplay/autoplay_bot.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/app/app.h"
#include "engine/app/app_lifecycle.h"
#include "engine/content/persistent_event.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_network_provider.h"
#include "game/autoplay/board_replay.h"
#include "game/autoplay/board_solution.h"
#include "game/autoplay/soak_player.h"
#include "game/chest/chest_controller.h"
#include "game/chest/i_chest_item.h"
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
// Frames the bot looks at the chest room before its first touch (the chests are revealed
// one after another).
constexpr long long kChestLookFrames = 90;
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

// The content names of the components a button reaches when pressed. Into play: the
// menu's play button and the privacy consent (and any button that opens the gameplay
// panel). On the win screen, in order of preference: the chest room (three keys held),
// the coin video (on every second win screen), the next-level button (after the gift opened), the
// gift's video (twice at most, the video may not be ready), and the way on without a
// reward. In the chest room: the next button once every chest is open, the chests while a
// key is left, one more batch of keys for a video, then no thanks.
constexpr const char* kWaysIn[] = {"PlayButton", "AcceptPrivacyPolicyButton"};
constexpr const char* kOpenChestRoom = "WinScreenOpenChestRoom";
constexpr const char* kCoinVideo = "WinScreenX2Button";
constexpr const char* kNextLevel = "WinScreenNextLevelButton";
constexpr const char* kOpenGift = "WinScreenOpenGiftButton";
constexpr const char* kPlayOn = "WinScreenPlayButton";
constexpr const char* kChestsNext = "NextButton";
constexpr const char* kAddKeys = "AddKeysButton";
constexpr const char* kNoThanks = "NoThanksButton";
// Presses of the gift's video button on one win screen before the bot plays on without it.
constexpr int kGiftTries = 2;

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
    // The soak session's choices, when one is played.
    std::unique_ptr<SoakPlayer> soak;
    BoardRecord current;
    long long pendingCreation = -1;
    std::vector<EndRecord> ends;
    long long lastPress = -1'000'000;
    long long lastProgress = 0;
    long long winShownAt = -1;
    // This win screen's gift video presses and whether its coin video was asked for.
    int giftTries = 0;
    bool coinVideoAsked = false;
    // Win screens met, for taking the coin video on every second one.
    int winScreens = 0;
    // When the chest room was opened, and whether this visit asked for more keys.
    long long chestsShownAt = -1;
    bool addKeysAsked = false;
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
    // A reported end is a saved one: the flushes made while the end was handled reach the
    // disk before the line is printed (the bot's run waits; a player's frame does not).
    engine::PrefsStore::WaitForWrites();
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

// True when a press of the button reaches a component of this content name: one on the
// button's own object or the target of one of its authored calls.
bool LeadsTo(engine::Button& button, const char* name) {
    if (HasComponentNamed(button.Owner(), name)) return true;
    for (const engine::PersistentCall& call : button.OnClick().Calls())
        if (const engine::Component* target = call.target.Get();
            target && std::string(target->TypeName()) == name)
            return true;
    return false;
}

// Where to press the first pressable button that leads to a component of this name.
std::optional<engine::Vector2> FindButton(const char* name) {
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>())
        if (LeadsTo(*button, name))
            if (std::optional<engine::Vector2> at = PressPoint(*button)) return at;
    return std::nullopt;
}

// The first pressable way into play: the named ones first, then a button that opens the
// gameplay panel.
std::optional<engine::Vector2> FindWayIn() {
    for (const char* name : kWaysIn)
        if (std::optional<engine::Vector2> at = FindButton(name)) return at;
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
        const auto* open = button->Owner().GetComponent<OpenPanelButton>();
        if (open && open->PanelType() == EPanelType::GamePlayPanel)
            if (std::optional<engine::Vector2> at = PressPoint(*button)) return at;
    }
    return std::nullopt;
}

// True while a rewarded video plays: the bot watches it to its end, as a player who wants
// the reward does.
bool VideoShowing() {
    const auto network =
        std::dynamic_pointer_cast<engine::SimulatedAdNetwork>(AdNetworkProvider::Get());
    return network && network->Presentation().videoShowing;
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

// Presses the button leading to `name` when one can be pressed; true when pressed.
bool PressButton(BotState& s, const char* name, long long now) {
    const std::optional<engine::Vector2> at = FindButton(name);
    if (at) Press(s, *at, now);
    if (at && s.soak) s.soak->NotePress(name);
    return at.has_value();
}

// One choice on a win screen that has been looked at; see the names above.
void PlayWinScreen(BotState& s, long long now) {
    if (PressButton(s, kOpenChestRoom, now)) return;
    if (!s.coinVideoAsked && s.winScreens % 2 == 0 && PressButton(s, kCoinVideo, now)) {
        s.coinVideoAsked = true;
        return;
    }
    if (PressButton(s, kNextLevel, now)) return;
    if (s.giftTries < kGiftTries && PressButton(s, kOpenGift, now)) {
        ++s.giftTries;
        return;
    }
    if (PressButton(s, kPlayOn, now)) return;
    if (now - s.winShownAt > kWinGiveUpFrames) {
        if (auto* starter = engine::SceneObject::FindObjectOfType<LevelStarter>()) {
            engine::Log::Warning(
                "autoplay: the win screen shows no next-level button; loading the next level");
            starter->LoadLevel(false);
            if (UI* panels = UI::Instance())
                panels->Open(static_cast<int>(EPanelType::GamePlayPanel));
            s.winShownAt = -1;
        }
    }
}

// One choice in the chest room: open a closed chest while a key is left (waiting while
// they are revealed), else leave or take one more batch of keys.
void PlayChestRoom(BotState& s, long long now) {
    if (PressButton(s, kChestsNext, now)) return;
    const auto* room = engine::SceneObject::FindObjectOfType<ChestController>();
    if (room && room->AnyKeyUsable()) {
        for (IChestItem* chest : room->ChestItems()) {
            if (!chest->IsLocked()) continue;
            auto* button = chest->ChestObject().GetComponent<engine::Button>();
            if (!button) continue;
            if (std::optional<engine::Vector2> at = PressPoint(*button)) {
                Press(s, *at, now);
                return;
            }
        }
        return;
    }
    if (!s.addKeysAsked && PressButton(s, kAddKeys, now)) {
        s.addKeysAsked = true;
        return;
    }
    PressButton(s, kNoThanks, now);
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
    const engine::Vector2 at = BoardTouchPoint();
    if (s.soak) {
        touches = s.soak->PlanBall(r.solution ? &*r.solution : nullptr, at, now);
        if (touches.empty()) return;
    }
    const long long earliest = now + 1;
    const long long first = r.created + touches.front().down;
    long long shift = 0;
    if (first < earliest) {
        const long long late = earliest - first;
        shift = period > 0 ? (late + period - 1) / period * period : late;
    }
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
        if (now >= s.quitAt) {
            if (s.soak) s.soak->ReportQuit();
            engine::AppLifecycle::RequestQuit();
        }
        return;
    }
    if (s.soak && s.soak->Step(now)) return;
    if (s.input->Pending() > 0) return;  // a schedule or a press is still under way

    const UI* ui = UI::Instance();
    const int panel = ui ? ui->CurrentPanelId() : 0;
    const bool winShown = panel == static_cast<int>(EPanelType::Win);
    const bool chestsShown = panel == static_cast<int>(EPanelType::Chest);
    if (!winShown) s.winShownAt = -1;
    if (!chestsShown) {
        s.chestsShownAt = -1;
        s.addKeysAsked = false;
    }

    if (!s.current.scheduled && BoardWaitsForRelease(s) && LevelPanels::GamePlayPanelOnTop()) {
        PlayBoard(s, now);
        return;
    }
    if (now - s.lastPress < kPressCooldown) return;
    // A rewarded video is watched to its end; any other advert covering the screen is
    // closed first: nothing under it can be pressed.
    if (VideoShowing()) return;
    if (std::optional<engine::Vector2> at = FindAdClose()) {
        Press(s, *at, now);
        return;
    }
    if (winShown) {
        if (s.winShownAt < 0) {
            s.winShownAt = now;
            s.giftTries = 0;
            s.coinVideoAsked = false;
            ++s.winScreens;
        }
        if (now - s.winShownAt >= kWinLookFrames) PlayWinScreen(s, now);
        return;
    }
    if (chestsShown) {
        if (s.chestsShownAt < 0) s.chestsShownAt = now;
        if (now - s.chestsShownAt >= kChestLookFrames) PlayChestRoom(s, now);
        return;
    }
    if (!LevelPanels::GamePlayPanelOnTop()) {
        if (std::optional<engine::Vector2> at = FindWayIn()) Press(s, *at, now);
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

void AutoplayBot::Install(int levels, int lingerFrames, std::optional<int> soakSeed) {
    BotState& s = S();
    Uninstall();
    s.installed = true;
    s.target = levels;
    s.linger = std::max(0, lingerFrames);
    s.reported = 0;
    s.startFrame = engine::Time::FrameCount();
    s.lastProgress = s.startFrame;
    s.input = std::make_unique<engine::ScriptedInput>();
    if (soakSeed) s.soak = std::make_unique<SoakPlayer>(*soakSeed, *s.input, ReportOutput());
    s.loadedToken = Level::OnLevelLoaded.Subscribe([] {
        BotState& st = S();
        st.pendingCreation = engine::Time::FrameCount();
    });
    // The ends the level flow acts on: a won board's ball that is lost under the win screen
    // ends nothing.
    s.endedToken = LevelManager::LevelEndedAction.Subscribe([](bool win) {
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
        // This ball is over: nothing more is played until a new board or ball comes, and
        // what is left of its schedule must not touch the next board or the win screen.
        st.current.scheduled = true;
        st.input->ClearSchedule(0);
        st.input->Up(0, BoardReplay::TouchPoint());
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
    LevelManager::LevelEndedAction.Unsubscribe(s.endedToken);
    LevelManager::OnBallRestarted.Unsubscribe(s.restartedToken);
    engine::App::SetStepCallback(nullptr);
    s.soak.reset();  // before the input it presses through
    s = BotState{};
}

std::optional<engine::Vector2> AutoplayBot::PressPointOf(engine::Button& button) {
    return PressPoint(button);
}

std::optional<engine::Vector2> AutoplayBot::FindButtonTo(const char* componentName) {
    return FindButton(componentName);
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
