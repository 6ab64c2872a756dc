#pragma once
// SimulatedAdNetwork: an ad network for the desktop build, headless runs and tests. It
// behaves like a real one: it works on a thread of its own and every callback comes
// from that thread, rewarded videos become available a moment after Init and again
// after each show, a shown video covers the screen and counts down, interstitials load
// on request, a banner strip sits at the bottom, and it can be told to fail.
//
// The screen layer reads Presentation() each frame to draw what the network shows and
// forwards the player's taps to PressClose() and PressBanner().
//
// On the virtual clock nothing happens with time until Advance (or SyncToWallClock,
// which follows engine::WallClock) moves it, and both return once the callbacks due by
// then have been delivered, so tests run fast and repeat exactly.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/timed_worker.h"

namespace engine {

/// How the simulated network behaves; may be changed at any time from any thread.
/// Durations in seconds; negative ones count as 0.
struct SimulatedAdSettings {
    /// No advert ever loads: rewarded videos stay unavailable, interstitial and banner
    /// loads fail with a no-fill error.
    bool neverFill = false;
    /// Every show fails with the show-failed callback; loaded adverts stay loaded.
    bool failToShow = false;
    /// A watched video reports its reward after the close instead of before it.
    bool rewardAfterClose = false;
    /// Length of a rewarded video.
    double videoSeconds = 5.0;
    /// Time from Init, and from each close of a video, until a video is available.
    double rewardedLoadSeconds = 1.5;
    /// Time between rewarded video load attempts after one found no fill.
    double rewardedRetrySeconds = 10.0;
    /// Time an interstitial takes to load.
    double interstitialLoadSeconds = 1.0;
    /// Time a banner takes to load.
    double bannerLoadSeconds = 0.5;
    /// The clock the network runs on; switching keeps the timeline continuous.
    WorkerClock clock = WorkerClock::Real;
    /// Screen height in dp that the banner's height fraction is measured against.
    double screenHeightDp = 640.0;
};

/// What the network shows at one moment, for the screen layer to draw.
struct AdPresentation {
    /// A rewarded video covers the screen.
    bool videoShowing = false;
    /// Seconds until the video ends by itself (it stands still while paused).
    double videoSecondsLeft = 0.0;
    /// The whole length of the showing video in seconds.
    double videoSeconds = 0.0;
    /// An interstitial covers the screen.
    bool interstitialShowing = false;
    /// A loaded banner is on screen.
    bool bannerShown = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    /// The banner's height as a fraction of the screen height, 0 when no banner shows.
    float bannerHeightFraction = 0.0f;
    /// The page opened by a tap on the banner covers the screen.
    bool bannerScreenShowing = false;
    /// The app told the network it is paused.
    bool paused = false;

    /// True while anything the network shows covers the whole screen.
    bool CoversScreen() const { return videoShowing || interstitialShowing || bannerScreenShowing; }
};

/// The error codes the simulated network reports in AdError::code.
enum class SimulatedAdError : int {
    NotInitialised = 101,      // a load or show before Init succeeded
    UnitNotInitialised = 102,  // the ad unit was not passed to Init
    NoFill = 103,              // nothing to serve (never-fill, or no video loaded yet)
    AnotherAdShowing = 104,    // something of the network already covers the screen
    NotLoaded = 105,           // an interstitial show without a loaded interstitial
    ShowFailed = 106,          // the fail-to-show setting
    Scripted = 199,            // EmitCallback's stock error
};

/// The kinds of request the game made of the network, as the journal records them.
enum class AdRequestKind {
    SetConsent,
    Init,
    SetAdaptersDebug,
    LoadBanner,
    DisplayBanner,
    HideBanner,
    DestroyBanner,
    LoadInterstitial,
    ShowInterstitial,
    ShowRewardedVideo,
    ValidateIntegration,
    ApplicationPause,
};

/// One request made of the network, with what it passed.
struct AdRequest {
    AdRequestKind kind = AdRequestKind::Init;
    /// The consent, the debug switch or the paused flag.
    bool flag = false;
    /// The app key of Init or the placement of a show.
    std::string text;
    /// The ad units of Init, in the order given.
    std::vector<AdUnit> units;
    /// The size and position of LoadBanner.
    BannerSize bannerSize;
    BannerPosition bannerPosition = BannerPosition::Bottom;
};

class SimulatedAdNetwork final : public IAdNetwork {
public:
    /// The placement a rewarded video reports when shown without one.
    static constexpr std::string_view kDefaultRewardedPlacement = "DefaultRewardedVideo";

    /// Starts the network's thread; nothing loads before Init.
    explicit SimulatedAdNetwork(const SimulatedAdSettings& settings = {});
    /// Stops the thread at once, whatever shows; no callback comes after this returns.
    /// Must not run inside one of the network's callbacks.
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // IAdNetwork ----------------------------------------------------------------------
    void SetConsent(bool consent) override;
    void Init(std::string_view appKey, const std::vector<AdUnit>& units) override;
    void SetAdaptersDebug(bool enabled) override;
    void AddListener(IAdNetworkListener* listener) override;
    void RemoveListener(IAdNetworkListener* listener) override;
    void LoadBanner(const BannerSize& size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial(std::string_view placement) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::string_view placement) override;
    void ValidateIntegration() override;
    void OnApplicationPause(bool paused) override;

    // Settings ------------------------------------------------------------------------
    SimulatedAdSettings Settings() const;
    /// Replaces the settings; loads and shows started later follow them, and a running
    /// video keeps its length.
    void SetSettings(const SimulatedAdSettings& settings);

    // What shows, and the player's taps ----------------------------------------------
    /// A snapshot of what the network shows now.
    AdPresentation Presentation() const;
    /// The close button: ends a showing video early (no reward), or closes the
    /// interstitial, or the banner's page. Does nothing when nothing covers the screen.
    void PressClose();
    /// A tap on the shown banner: it opens its full-screen page.
    void PressBanner();

    // Scripting for tests ---------------------------------------------------------------
    /// Delivers one callback from the network's thread after the work already queued,
    /// with stock records, without changing what the network shows or has loaded.
    /// available: the flag of RewardedAvailabilityChanged.
    void EmitCallback(AdCallback kind, bool available = true);
    /// Delivers the event as given, in the same way.
    void EmitEvent(const AdEvent& event);
    /// Requests the journal keeps: the newest ones, so a long session stays in bounded memory.
    static constexpr std::size_t kRequestJournalLimit = 1024;
    /// The requests made so far (at most the newest kRequestJournalLimit), oldest first.
    std::vector<AdRequest> Requests() const;
    void ClearRequests();
    /// Listeners currently added.
    std::size_t ListenerCount() const;
    /// True once Init has succeeded.
    bool IsInitialised() const;

    // Time ------------------------------------------------------------------------------
    /// Seconds on the network's timeline since it was made.
    double Now() const;
    /// Virtual clock: moves time on and returns once the callbacks due by then are
    /// delivered. Ignored with a warning on the real clock.
    void Advance(double seconds);
    /// Returns once every callback due now has been delivered.
    void WaitIdle();
    /// Virtual clock: advances by the time engine::WallClock moved since the last call
    /// and returns once the callbacks due by then are delivered (the first call only
    /// takes the reading; a clock set back is taken as a new start). Main thread.
    /// Does nothing on the real clock.
    void SyncToWallClock();
    /// Calls SyncToWallClock at the start of every frame of the world (main thread).
    void AttachToFrameLoop();
    /// Stops the per-frame sync; also done by the destructor.
    void DetachFromFrameLoop();
    /// The id of the thread every callback comes from.
    std::thread::id WorkerThreadId() const { return _worker.ThreadId(); }

private:
    enum class LoadState { None, Loading, Loaded };
    struct Video {
        bool showing = false;
        std::string placement;
        double length = 0.0;
        bool countingDown = false;
        double endsAt = 0.0;       // timeline time of the end while counting down
        double secondsLeft = 0.0;  // while not counting down
        TimedWorker::TaskId endTask = 0;
        std::uint64_t session = 0;
    };
    using Events = std::vector<AdEvent>;

    void Record(AdRequest request);
    void Deliver(const Events& events);
    bool HasUnitLocked(AdUnit unit) const;
    bool FullScreenLocked() const;
    std::optional<AdError> ShowBlockerLocked(AdUnit unit) const;
    void ReportAvailabilityLocked(bool available, Events& out);
    void ScheduleRewardedLoadLocked(double delay);
    void StartCountdownLocked();

    void DoInit(const std::string& appKey, const std::vector<AdUnit>& units);
    void DoRewardedLoad();
    void DoShowRewarded(const std::string& placement);
    void DoVideoEnd(std::uint64_t session);
    void DoLoadInterstitial();
    void DoInterstitialLoaded();
    void DoShowInterstitial();
    void DoLoadBanner(const BannerSize& size, BannerPosition position);
    void DoBannerLoaded(std::uint64_t generation);
    void DoClose();
    void DoPressBanner();
    void DoPause(bool paused);
    void DoValidate();

    mutable std::mutex _mutex;  // guards the state below
    SimulatedAdSettings _settings;
    std::deque<AdRequest> _requests;
    bool _initialised = false;
    std::string _appKey;
    std::vector<AdUnit> _units;
    std::optional<bool> _consent;
    bool _paused = false;
    bool _rewardedAvailable = false;
    std::optional<bool> _reportedAvailability;
    TimedWorker::TaskId _rewardedLoadTask = 0;
    Video _video;
    LoadState _interstitial = LoadState::None;
    bool _interstitialShowing = false;
    LoadState _banner = LoadState::None;
    std::uint64_t _bannerGeneration = 0;  // a load in flight counts only for its own banner
    BannerSize _bannerSize;
    BannerPosition _bannerPosition = BannerPosition::Bottom;
    bool _bannerHidden = false;
    bool _bannerScreenShowing = false;
    std::optional<double> _lastWallClock;
    int _frameHook = 0;

    std::atomic<bool> _adaptersDebug = false;
    mutable std::mutex _listenerMutex;  // guards _listeners
    std::vector<IAdNetworkListener*> _listeners;
    std::mutex _dispatchMutex;  // held on the worker thread while callbacks run

    TimedWorker _worker;  // last: its thread starts after every field above exists
};

}  // namespace engine
