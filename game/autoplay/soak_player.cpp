#include "game/autoplay/soak_player.h"

#include <cstdarg>
#include <optional>
#include <string>

#include "engine/ads/simulated_ad_network.h"
#include "engine/app/app.h"
#include "engine/app/app_lifecycle.h"
#include "engine/content/persistent_event.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/memory_usage.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/button.h"
#include "game/ads/ad_network_provider.h"
#include "game/ads/advertising.h"
#include "game/autoplay/autoplay_bot.h"
#include "game/autoplay/prefs_digest.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/profile_data.h"
#include "game/foundation/saves.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/game_play_panel.h"
#include "game/screens/open_panel_button.h"
#include "game/screens/ui.h"
#include "game/store/open_store_item_button.h"
#include "game/store/store_events.h"
#include "game/store/store_scroll_snap.h"

namespace kelvane {

namespace {

// The device finger of the soak's own presses (the bot presses with 1, the board gets 0).
constexpr int kFinger = 2;
constexpr int kBoardFinger = 0;
// Frames between two presses of the soak, so a screen can change in between.
constexpr long long kPressCooldown = 20;
// Frames a screen is looked at before the first press on it.
constexpr long long kLook = 30;
// Frames the store is looked at before its first press, and after each page turn.
constexpr long long kStoreLook = 45;
// Frames a menu or store trip may take before it counts as stuck.
constexpr long long kTripLimit = 60LL * 120;
// Frames a ball may go on past its solution's length before it counts as stuck.
constexpr long long kSolveSlack = 900;
// Frames a missed ball may go on before it counts as stuck.
constexpr long long kMissLimit = 1500;
// Frames the skip plan waits for the skip button before it gives up.
constexpr long long kSkipLimit = 1500;
// Presses of the skip button on one ball, and frames between two of them (the video may
// not be loaded yet).
constexpr int kSkipTries = 4;
constexpr long long kSkipRetry = 150;
// Frames of a long wrong hold.
constexpr long long kLongHold = 2400;
// Page turns in one store visit.
constexpr int kStorePages = 4;
// Frames from the launch that count as its boot (the loading scene, the first screens).
constexpr long long kBootFrames = 120;

enum class Plan { None, Solve, Miss, Skip, Menu };
enum class Trip { None, Menu, Store, Leaving };
enum class Expect { None, Reload, Respawn };

std::shared_ptr<engine::SimulatedAdNetwork> Network() {
    return std::dynamic_pointer_cast<engine::SimulatedAdNetwork>(AdNetworkProvider::Get());
}

int PanelId() {
    const UI* ui = UI::Instance();
    return ui ? ui->CurrentPanelId() : 0;
}

bool PanelIs(EPanelType type) {
    return PanelId() == static_cast<int>(type);
}

int CurrentLevel() {
    const LevelManager* manager = LevelManager::TryInstance();
    return manager ? manager->CurLevel() : -1;
}

// Where to press the first pressable button that opens a panel of this type.
std::optional<engine::Vector2> FindPanelOpener(EPanelType type) {
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>()) {
        const auto* open = button->Owner().GetComponent<OpenPanelButton>();
        if (open && open->PanelType() == type)
            if (auto at = AutoplayBot::PressPointOf(*button)) return at;
    }
    return std::nullopt;
}

// Where to press the first pressable button whose authored calls name this method.
std::optional<engine::Vector2> FindCaller(const char* method) {
    for (engine::Button* button : engine::SceneObject::FindObjectsOfType<engine::Button>())
        for (const engine::PersistentCall& call : button->OnClick().Calls())
            if (call.method == method)
                if (auto at = AutoplayBot::PressPointOf(*button)) return at;
    return std::nullopt;
}

std::optional<engine::Vector2> FindSkip() {
    const auto* panel = engine::SceneObject::FindObjectOfType<GamePlayPanel>();
    engine::Button* skip = panel ? panel->SkipButton() : nullptr;
    return skip ? AutoplayBot::PressPointOf(*skip) : std::nullopt;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

struct SoakPlayer::State {
    State(int seed, engine::ScriptedInput& in, std::FILE* o) : rng(seed), input(in), out(o) {}

    engine::SeededRandom rng;
    engine::ScriptedInput& input;
    std::FILE* out;

    // The ball in play and what is done with it.
    Plan plan = Plan::None;
    long long plannedAt = 0;
    long long limit = 0;
    engine::Vector2 touchPoint;
    int skipTries = 0;
    long long lastSkipPress = -1'000'000;
    bool skipRewarded = false;
    bool menuAllowed = false;

    // A trip through the menu (and maybe the store).
    Trip trip = Trip::None;
    long long tripStarted = 0;
    long long screenSeenAt = -1;
    bool tripStore = false;
    bool storeCoinsTried = false;
    bool storeVideoTried = false;
    bool storeCoinVideoTried = false;
    int storePagesTurned = 0;

    long long lastPress = -1'000'000;
    // What the last press asked for, and what the showing video was asked for (the last
    // press before it showed), for naming its reward.
    std::string lastAsk;
    std::string videoAsk;

    // Focus.
    bool focusAway = false;
    long long regainAtStep = 0;
    long long focusDueStep = -1;
    long long lastBoardMade = -1;

    // What was met last step, for noticing changes.
    int lastPanel = 0;
    bool lastInterstitial = false;
    bool lastVideo = false;

    // Checks of what the game does after a loss.
    Expect expect = Expect::None;
    int expectLoads = 0;
    int expectRestarts = 0;
    int expectLevel = 0;
    int levelLoads = 0;
    int ballRestarts = 0;
    bool measureDue = false;

    bool quitReported = false;

    engine::Ref<Advertising> ads;
    engine::EventToken rewardToken = 0;
    engine::EventToken loadedToken = 0;
    engine::EventToken endedToken = 0;
    engine::EventToken restartedToken = 0;
    engine::EventToken unlockedToken = 0;
    engine::EventToken startedToken = 0;

    void Print(const char* format, ...) {
        if (!out) return;
        va_list args;
        va_start(args, format);
        std::vfprintf(out, format, args);
        va_end(args);
        std::fputc('\n', out);
        std::fflush(out);
    }
    void Event(const char* kind, const std::string& more = {}) {
        Print("soak-event kind=%s level=%d%s%s", kind, CurrentLevel(), more.empty() ? "" : " ",
              more.c_str());
    }
    bool Chance(double p) { return rng.NextDouble() < p; }
    int Between(int from, int to) { return rng.Next(from, to); }

    void Press(engine::Vector2 at, long long frame, const char* ask = nullptr) {
        input.DownAt(frame + 1, kFinger, at);
        input.UpAt(frame + 3, kFinger, at);
        lastPress = frame;
        lastAsk = ask ? ask : "";
    }

    // Lets go of the ball's schedule and of a finger that may be held on the board.
    void Abandon() {
        input.ClearSchedule(kBoardFinger);
        input.Up(kBoardFinger, touchPoint);
    }

    void ResetBall() {
        plan = Plan::None;
        skipTries = 0;
        lastSkipPress = -1'000'000;
    }

    void StartTrip(long long frame, bool withStore) {
        trip = Trip::Menu;
        tripStarted = frame;
        screenSeenAt = -1;
        tripStore = withStore;
        storeCoinsTried = storeVideoTried = storeCoinVideoTried = false;
        storePagesTurned = 0;
        ResetBall();
    }

    // The back button of the gameplay panel (it also asks for an interstitial).
    bool PressBack(long long frame) {
        const auto at = AutoplayBot::FindButtonTo("InterstitialButton");
        if (!at) return false;
        Press(*at, frame);
        Event("interstitial-press");
        return true;
    }

    void GiveUp(long long frame) {
        Abandon();
        if (PressBack(frame)) {
            Event("give-up");
            StartTrip(frame, false);
        }
    }

    void LoseFocus(long long frame) {
        const char* during = "screen";
        const auto network = Network();
        if (network && network->Presentation().videoShowing)
            during = "video";
        else if (frame < kBootFrames)
            during = "boot";
        else if (frame - lastBoardMade <= 1)
            during = "board-load";
        else if (PanelIs(EPanelType::GamePlayPanel))
            during = "play";
        Event("focus-lost", std::string("during=") + during);
        focusAway = true;
        regainAtStep = engine::App::FramesRun() + Between(30, 301);
        focusDueStep = -1;
        engine::AppLifecycle::SetFocus(false);
    }

    void FollowAds() {
        Advertising* now = Advertising::Instance();
        if (now == ads.Get()) return;
        if (Advertising* before = ads.Get()) before->RewardedVideoAdReward.Unsubscribe(rewardToken);
        ads.Reset(now);
        rewardToken = 0;
        if (now) rewardToken = now->RewardedVideoAdReward.Subscribe([this] { OnReward(); });
    }

    void OnReward() {
        const std::string ask = videoAsk;
        videoAsk.clear();
        if (ask == "skip") {
            skipRewarded = true;
        } else if (ask == "WinScreenOpenGiftButton") {
            Event("gift");
        } else if (ask == "WinScreenX2Button") {
            Event("coin-video");
        } else if (ask == "AddKeysButton") {
            Event("keys-video");
        } else if (ask == "store-video" || ask == "store-coins-video") {
            Event(ask.c_str());
        } else {
            Event("video", "ask=" + (ask.empty() ? std::string("-") : ask));
        }
    }

    void OnLevelEnded(bool win) {
        if (win) {
            if (skipRewarded) Event("skip");
        } else {
            const LevelManager* manager = LevelManager::TryInstance();
            const bool reload = !manager || manager->NeedRestartCurrentLevel();
            Event(reload ? "loss-reload" : "loss-respawn");
            expect = reload ? Expect::Reload : Expect::Respawn;
            expectLoads = levelLoads;
            expectRestarts = ballRestarts;
            expectLevel = CurrentLevel();
        }
        skipRewarded = false;
        ResetBall();
    }

    void OnBoardMade() {
        ++levelLoads;
        measureDue = true;
        lastBoardMade = -2;  // set to the frame at the next step
        skipRewarded = false;
        ResetBall();
    }

    // Notices what changed since the last step and writes what it met.
    void Observe(long long frame) {
        FollowAds();
        if (lastBoardMade == -2) lastBoardMade = frame;
        if (measureDue) {
            measureDue = false;
            Print("memory level=%d bytes=%zu", CurrentLevel(), engine::MemoryUsage::HeapBytes());
            if (focusDueStep < 0 && Chance(0.12)) focusDueStep = engine::App::FramesRun();
        }
        if (expect != Expect::None) {
            const bool done =
                expect == Expect::Reload ? levelLoads > expectLoads : ballRestarts > expectRestarts;
            if (!done)
                Print("soak-event kind=fault level=%d what=%s", expectLevel,
                      expect == Expect::Reload ? "no-reload-after-loss" : "no-new-ball-after-loss");
            expect = Expect::None;
        }
        const int panel = PanelId();
        if (panel != lastPanel) {
            if (panel == static_cast<int>(EPanelType::Chest)) Event("chest-room");
            if (panel == static_cast<int>(EPanelType::Store)) Event("store");
            lastPanel = panel;
        }
        const auto network = Network();
        const engine::AdPresentation shown =
            network ? network->Presentation() : engine::AdPresentation{};
        if (shown.interstitialShowing && !lastInterstitial) Event("interstitial");
        lastInterstitial = shown.interstitialShowing;
        if (shown.videoShowing && !lastVideo) {
            videoAsk = lastAsk;
            lastAsk.clear();
            if (focusDueStep < 0 && Chance(0.35))
                focusDueStep = engine::App::FramesRun() + Between(10, 250);
        }
        lastVideo = shown.videoShowing;
    }

    // The ball on the board: stuck balls are skipped or left; the skip and menu plans act.
    bool StepBall(long long frame) {
        if (plan == Plan::None || !PanelIs(EPanelType::GamePlayPanel)) return false;
        const long long age = frame - plannedAt;
        switch (plan) {
            case Plan::Menu:
                if (PressBack(frame)) {
                    StartTrip(frame, Chance(0.5));
                } else {
                    Print("soak-event kind=fault level=%d what=no-back-button", CurrentLevel());
                    // Released after all, so the board can end.
                    input.DownAt(frame + 1, kBoardFinger, touchPoint);
                    input.UpAt(frame + 4, kBoardFinger, touchPoint);
                    plan = Plan::Skip;
                    plannedAt = frame;
                    limit = kSkipLimit;
                }
                return true;
            case Plan::Skip:
                if (skipTries < kSkipTries && frame - lastSkipPress >= kSkipRetry) {
                    if (const auto at = FindSkip()) {
                        Abandon();
                        Press(*at, frame, "skip");
                        ++skipTries;
                        lastSkipPress = frame;
                        return true;
                    }
                }
                if (age > limit) {
                    GiveUp(frame);
                    return true;
                }
                return false;
            case Plan::Solve:
            case Plan::Miss:
                if (age > limit) {
                    // Stuck: the skip button when it shows, else the way out.
                    Abandon();
                    plan = Plan::Skip;
                    plannedAt = frame;
                    limit = kSkipLimit;
                    return true;
                }
                return false;
            case Plan::None:
                break;
        }
        return false;
    }

    // The menu, then maybe the store, then back to the menu (the bot presses play there).
    bool StepTrip(long long frame) {
        if (frame - tripStarted > kTripLimit) {
            Print("soak-event kind=fault level=%d what=trip-stuck panel=%d", CurrentLevel(),
                  PanelId());
            trip = Trip::None;
            return false;
        }
        const bool inMenu = PanelIs(EPanelType::MainPanel);
        const bool inStore = PanelIs(EPanelType::Store);
        switch (trip) {
            case Trip::Menu:
                if (!inMenu) return true;
                if (screenSeenAt < 0) screenSeenAt = frame;
                if (frame - screenSeenAt < kLook) return true;
                if (!tripStore) {
                    trip = Trip::None;
                    return false;
                }
                if (const auto at = FindPanelOpener(EPanelType::Store)) {
                    Press(*at, frame);
                    trip = Trip::Store;
                    screenSeenAt = -1;
                    return true;
                }
                trip = Trip::None;
                return false;
            case Trip::Store:
                if (!inStore) return true;
                if (screenSeenAt < 0) screenSeenAt = frame;
                if (frame - screenSeenAt < kStoreLook) return true;
                return StepStore(frame);
            case Trip::Leaving:
                if (!inMenu) return true;
                trip = Trip::None;
                return false;
            case Trip::None:
                break;
        }
        return false;
    }

    bool StepStore(long long frame) {
        if (const auto* unlock = engine::SceneObject::FindObjectOfType<OpenStoreItemButton>();
            unlock && unlock->IsAnimating())
            return true;
        if (const auto* pages = engine::SceneObject::FindObjectOfType<StoreScrollSnap>();
            pages && pages->IsLerping())
            return true;
        if (!storeCoinsTried) {
            if (const auto at = AutoplayBot::FindButtonTo("OpenStoreItemButton")) {
                storeCoinsTried = true;
                Press(*at, frame);
                return true;
            }
        }
        if (!storeVideoTried) {
            if (const auto at = AutoplayBot::FindButtonTo("VideoAdsComponentButton")) {
                storeVideoTried = true;
                Press(*at, frame, "store-video");
                return true;
            }
        }
        if (!storeCoinVideoTried) {
            if (const auto at = AutoplayBot::FindButtonTo("WatchVideoForStarsButton")) {
                storeCoinVideoTried = true;
                if (Chance(0.3)) {
                    Press(*at, frame, "store-coins-video");
                    return true;
                }
            }
        }
        if (storePagesTurned < kStorePages) {
            if (const auto at = FindCaller("SnapToNext")) {
                ++storePagesTurned;
                Press(*at, frame);
                screenSeenAt = frame;
                return true;
            }
        }
        if (const auto at = AutoplayBot::FindButtonTo("ClosePanelButton")) {
            Press(*at, frame);
            trip = Trip::Leaving;
            return true;
        }
        Print("soak-event kind=fault level=%d what=store-without-close", CurrentLevel());
        trip = Trip::None;
        return false;
    }
};

SoakPlayer::SoakPlayer(int seed, engine::ScriptedInput& input, std::FILE* out)
    : _s(std::make_unique<State>(seed, input, out)) {
    State& s = *_s;
    s.Print("soak-loaded %s", PrefsDigest::OfStore().c_str());
    s.loadedToken = Level::OnLevelLoaded.Subscribe([this] { _s->OnBoardMade(); });
    s.endedToken =
        LevelManager::LevelEndedAction.Subscribe([this](bool win) { _s->OnLevelEnded(win); });
    s.restartedToken = LevelManager::OnBallRestarted.Subscribe([this] {
        ++_s->ballRestarts;
        _s->ResetBall();
    });
    s.unlockedToken = StoreEvents::OnItemUnlocked.Subscribe([this] { _s->Event("store-unlock"); });
    // Only a planned touch may release a ball: a touch left over from an earlier ball must
    // not play the next one.
    s.startedToken = Level::OnLevelStarted.Subscribe([this] {
        if (_s->plan == Plan::None || _s->plan == Plan::Menu)
            _s->Print("soak-event kind=fault level=%d what=ball-released-without-a-plan",
                      CurrentLevel());
    });
    // Half of the launches lose the focus while the game boots and loads its scenes.
    if (s.Chance(0.5)) s.focusDueStep = s.Between(1, static_cast<int>(kBootFrames));
}

SoakPlayer::~SoakPlayer() {
    State& s = *_s;
    Level::OnLevelLoaded.Unsubscribe(s.loadedToken);
    LevelManager::LevelEndedAction.Unsubscribe(s.endedToken);
    LevelManager::OnBallRestarted.Unsubscribe(s.restartedToken);
    StoreEvents::OnItemUnlocked.Unsubscribe(s.unlockedToken);
    Level::OnLevelStarted.Unsubscribe(s.startedToken);
    if (Advertising* ads = s.ads.Get()) ads->RewardedVideoAdReward.Unsubscribe(s.rewardToken);
    if (s.focusAway) engine::AppLifecycle::SetFocus(true);
}

bool SoakPlayer::Step(long long frame) {
    State& s = *_s;
    const long long step = engine::App::FramesRun();
    if (s.focusAway) {
        if (step < s.regainAtStep) return true;
        s.focusAway = false;
        engine::AppLifecycle::SetFocus(true);
        return true;
    }
    s.Observe(frame);
    if (s.focusDueStep >= 0 && step >= s.focusDueStep) {
        s.LoseFocus(frame);
        return true;
    }
    // Now and then, at any moment.
    if (s.focusDueStep < 0 && s.Chance(1.0 / 1500)) s.focusDueStep = step;

    if (frame - s.lastPress < kPressCooldown) return s.trip != Trip::None;
    // What covers the screen is the bot's: it watches videos and closes adverts.
    const auto network = Network();
    if (network && network->Presentation().CoversScreen()) return false;
    if (s.trip != Trip::None) return s.StepTrip(frame);
    return s.StepBall(frame);
}

std::vector<BoardSolution::Touch> SoakPlayer::PlanBall(const BoardSolution* solution,
                                                       engine::Vector2 touchPoint,
                                                       long long frame) {
    State& s = *_s;
    s.ResetBall();
    s.touchPoint = touchPoint;
    s.plannedAt = frame;
    std::vector<BoardSolution::Touch> touches = solution && !solution->touches.empty()
                                                    ? solution->touches
                                                    : std::vector<BoardSolution::Touch>{{30, 33}};
    const long long length = solution && solution->frames > 0 ? solution->frames : kLongHold;
    const BoardSolution::Touch release = touches.front();

    const double pick = s.rng.NextDouble();
    const bool menuOk = s.menuAllowed && AutoplayBot::FindButtonTo("InterstitialButton");
    s.menuAllowed = true;
    // Boards that only bring a new ball after a loss are few (the bonus boards): most of
    // their balls are missed, so that way of losing is met often too.
    const LevelManager* manager = LevelManager::TryInstance();
    if (manager && !manager->NeedRestartCurrentLevel() && s.Chance(0.6)) {
        s.plan = Plan::Miss;
        s.limit = kMissLimit;
        const long long from = release.up + s.Between(100, 350);
        return {release, {static_cast<int>(from), static_cast<int>(from + kLongHold)}};
    }
    if (menuOk && pick < 0.12) {
        s.plan = Plan::Menu;
        s.menuAllowed = false;
        return {};
    }
    if (pick < 0.20) {
        s.plan = Plan::Skip;
        s.limit = kSkipLimit;
        return {release};
    }
    if (pick < 0.40) {
        s.plan = Plan::Miss;
        s.limit = kMissLimit;
        if (s.Chance(0.5) || touches.size() < 2) {
            // A hold that starts at the wrong moment and does not let go.
            const long long from = release.up + s.Between(10, 400);
            return {release, {static_cast<int>(from), static_cast<int>(from + kLongHold)}};
        }
        // The right moves, a little late.
        const int late = s.Between(15, 120);
        for (std::size_t i = 1; i < touches.size(); ++i) {
            touches[i].down += late;
            touches[i].up += late;
        }
        return touches;
    }
    s.plan = Plan::Solve;
    s.limit = length + kSolveSlack;
    return touches;
}

void SoakPlayer::NotePress(const char* name) {
    _s->lastAsk = name;
}

void SoakPlayer::ReportQuit() {
    State& s = *_s;
    if (s.quitReported) return;
    s.quitReported = true;
    MainManager* main = MainManager::TryInstance();
    const ProfileData* profile = main ? &main->GetProfile().Data() : nullptr;
    int unlocked = 0;
    long long videos = 0;
    for (const std::string& key : engine::PrefsStore::Keys()) {
        if (EndsWith(key, "VideoAdsCount"))
            videos += engine::PrefsStore::GetInt(key);
        else if (EndsWith(key, "Locked") && engine::PrefsStore::GetInt(key, 1) == 0)
            ++unlocked;
    }
    const std::string skin = Saves::SelectedStoreItem().Value();
    s.Print("soak-quit level=%d stage=%d pool=%s coins=%d keys=%d skin=%s unlocked=%d videos=%lld",
            profile ? profile->Level() : -1, profile ? profile->Stage() : -1,
            AutoplayBot::PoolName(profile ? profile->LevelManagerSelection() : 0).c_str(),
            Saves::SoftCurrency().Value(), Saves::ChestKeys().Value(),
            skin.empty() ? "-" : skin.c_str(), unlocked, videos);
}

}  // namespace kelvane
