/*
 * Plays the part of an ad network without any adverts. Public calls are noted in a request journal
 * where they are requests, and most of the work is posted to one worker thread, where the Do
 * methods change the state under _mutex, collect events and hand them to Deliver once the lock is
 * released. Loads and the end of a video are tasks scheduled on the worker's clock, which may be
 * virtual and then moves only by Advance or the frame hook. Init must have succeeded, with the
 * right unit, before a load or show can work.
 */
#include "engine/ads/simulated_ad_network.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A NaN also gives 0, because its comparison with 0 is false.
double NonNegative(double seconds) {
    return seconds >= 0.0 ? seconds : 0.0;
}

AdError MakeError(SimulatedAdError code, std::string description) {
    return AdError{static_cast<int>(code), std::move(description)};
}

// An event that carries no records, for kinds whose listener method takes no argument.
AdEvent Notice(AdCallback kind) {
    return AdEvent{kind, false, {}, {}};
}

AdEvent Failure(AdCallback kind, AdError error) {
    return AdEvent{kind, false, {}, std::move(error)};
}

const char* UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "rewarded video";
        case AdUnit::Interstitial:
            return "interstitial";
        case AdUnit::Banner:
            return "banner";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

// The key is shown only by its last characters: enough to tell keys apart in a report.
std::string MaskedKey(const std::string& key) {
    // The result keeps the key's length. Ten characters "abcdefghij" become "******ghij", while a
    // key of eight or fewer is all stars, since four visible characters would give away half of it
    // or more.
    if (key.empty()) return "missing";
    std::size_t shown = key.size() > 8 ? 4 : 0;
    return std::string(key.size() - shown, '*') + key.substr(key.size() - shown);
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(const SimulatedAdSettings& settings)
    : _settings(settings), _worker(settings.clock) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Callbacks run on the worker thread, and a thread cannot wait for its own end.
    assert(!_worker.IsWorkerThread() && "the ad network cannot be destroyed in its own callback");
    // The frame hook captures this object and advances the worker, so it goes before the worker
    // stops.
    DetachFromFrameLoop();
    // Everything still scheduled (a video's end, loads in flight) is dropped with the thread.
    _worker.Stop();
}

// ---- Requests ---------------------------------------------------------------------------

void SimulatedAdNetwork::Record(AdRequest request) {
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(request));
    // One request is added per call, so dropping one, the oldest, is enough to keep the journal
    // within its limit.
    if (_requests.size() > kRequestJournalLimit) _requests.pop_front();
}

void SimulatedAdNetwork::SetConsent(bool consent) {
    AdRequest r;
    r.kind = AdRequestKind::SetConsent;
    r.flag = consent;
    Record(std::move(r));
    // Record has already released _mutex, so this is a second, separate lock. The consent is set
    // at once and not through the worker.
    std::lock_guard lock(_mutex);
    _consent = consent;
}

void SimulatedAdNetwork::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
    AdRequest r;
    r.kind = AdRequestKind::Init;
    r.text = std::string(appKey);
    r.units = units;
    Record(std::move(r));
    // The task runs later on the worker, when the caller's key and list may be gone, so it owns
    // copies of both.
    _worker.Post([this, key = std::string(appKey), units] { DoInit(key, units); });
}

void SimulatedAdNetwork::SetAdaptersDebug(bool enabled) {
    AdRequest r;
    r.kind = AdRequestKind::SetAdaptersDebug;
    r.flag = enabled;
    Record(std::move(r));
    // Takes effect at once, so events already queued but not yet delivered are logged by the new
    // value as well.
    _adaptersDebug = enabled;
}

void SimulatedAdNetwork::AddListener(IAdNetworkListener* listener) {
    // Null is ignored and a listener already in the list is not added again, so it gets each event
    // once.
    if (!listener) return;
    std::lock_guard lock(_listenerMutex);
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void SimulatedAdNetwork::RemoveListener(IAdNetworkListener* listener) {
    {
        // This lock ends before the wait below. Deliver takes _listenerMutex while it holds
        // _dispatchMutex, so holding them here in the opposite order could deadlock.
        std::lock_guard lock(_listenerMutex);
        std::erase(_listeners, listener);
    }
    // Wait out a delivery in progress, which may still be inside this listener.
    if (!_worker.IsWorkerThread()) {
        // Deliver keeps this mutex for its whole batch, so getting it means the batch is over. The
        // worker thread skips the wait because inside a callback it already holds the mutex. The
        // caller must not hold a lock that a listener's callback needs, or both threads wait for
        // ever.
        std::lock_guard wait(_dispatchMutex);
    }
}

void SimulatedAdNetwork::LoadBanner(const BannerSize& size, BannerPosition position) {
    AdRequest r;
    r.kind = AdRequestKind::LoadBanner;
    r.bannerSize = size;
    r.bannerPosition = position;
    Record(std::move(r));
    _worker.Post([this, size, position] { DoLoadBanner(size, position); });
}

// Only clears the hidden flag; with no banner loaded there is still nothing to show.
void SimulatedAdNetwork::DisplayBanner() {
    Record(AdRequest{AdRequestKind::DisplayBanner});
    _worker.Post([this] {
        std::lock_guard lock(_mutex);
        _bannerHidden = false;
    });
}

// The load state is left alone. Hiding during a load works too: the banner then finishes loading
// but stays hidden until DisplayBanner or a new LoadBanner.
void SimulatedAdNetwork::HideBanner() {
    Record(AdRequest{AdRequestKind::HideBanner});
    _worker.Post([this] {
        std::lock_guard lock(_mutex);
        _bannerHidden = true;
    });
}

void SimulatedAdNetwork::DestroyBanner() {
    Record(AdRequest{AdRequestKind::DestroyBanner});
    _worker.Post([this] {
        std::lock_guard lock(_mutex);
        ++_bannerGeneration;  // a load still in flight now belongs to no banner
        _banner = LoadState::None;
        // Cleared so that an earlier HideBanner does not carry over past the banner it was meant
        // for.
        _bannerHidden = false;
    });
}

void SimulatedAdNetwork::LoadInterstitial() {
    Record(AdRequest{AdRequestKind::LoadInterstitial});
    _worker.Post([this] { DoLoadInterstitial(); });
}

bool SimulatedAdNetwork::IsInterstitialReady() {
    // The worker changes this state, so right after LoadInterstitial or ShowInterstitial the
    // answer may still be the old one.
    std::lock_guard lock(_mutex);
    return _interstitial == LoadState::Loaded;
}

void SimulatedAdNetwork::ShowInterstitial(std::string_view placement) {
    AdRequest r;
    r.kind = AdRequestKind::ShowInterstitial;
    r.text = std::string(placement);
    Record(std::move(r));
    // The placement goes into the journal only; the interstitial callbacks carry none.
    _worker.Post([this] { DoShowInterstitial(); });
}

bool SimulatedAdNetwork::IsRewardedVideoAvailable() {
    std::lock_guard lock(_mutex);
    return _rewardedAvailable;
}

void SimulatedAdNetwork::ShowRewardedVideo(std::string_view placement) {
    AdRequest r;
    r.kind = AdRequestKind::ShowRewardedVideo;
    r.text = std::string(placement);
    Record(std::move(r));
    // The journal above keeps the placement as the caller gave it, empty or not, while the worker
    // gets the default name in place of an empty one, since the reward event reports it.
    std::string name(placement.empty() ? kDefaultRewardedPlacement : placement);
    _worker.Post([this, name] { DoShowRewarded(name); });
}

void SimulatedAdNetwork::ValidateIntegration() {
    Record(AdRequest{AdRequestKind::ValidateIntegration});
    _worker.Post([this] { DoValidate(); });
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
    AdRequest r;
    r.kind = AdRequestKind::ApplicationPause;
    r.flag = paused;
    Record(std::move(r));
    _worker.Post([this, paused] { DoPause(paused); });
}

// ---- Settings, presentation, taps, scripting ---------------------------------------------

SimulatedAdSettings SimulatedAdNetwork::Settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

// New delays count for loads scheduled from now on. Tasks already scheduled keep their time, and a
// video on screen keeps the length it started with.
void SimulatedAdNetwork::SetSettings(const SimulatedAdSettings& settings) {
    {
        std::lock_guard lock(_mutex);
        _settings = settings;
    }
    _worker.SetClock(settings.clock);
}

// A copy of what a screen would show at this moment, taken under one lock so its parts belong
// together.
AdPresentation SimulatedAdNetwork::Presentation() const {
    std::lock_guard lock(_mutex);
    AdPresentation p;
    p.videoShowing = _video.showing;
    if (_video.showing) {
        p.videoSeconds = _video.length;
        // While counting down, the rest comes from the end time: endsAt 30 at time 12.5 leaves
        // 17.5. It is held at 0 because the clock may pass the end before the end task has run.
        // While paused, the stored rest is used.
        p.videoSecondsLeft =
            _video.countingDown ? NonNegative(_video.endsAt - _worker.Now()) : _video.secondsLeft;
    }
    p.interstitialShowing = _interstitialShowing;
    // Loaded and hidden are separate, so a hidden banner can come back without another load.
    p.bannerShown = _banner == LoadState::Loaded && !_bannerHidden;
    p.bannerPosition = _bannerPosition;
    // A screen height of 0 or less skips the division. A 50 dp banner on a 640 dp screen gives
    // about 0.078, and one taller than the screen is held at 1.
    if (p.bannerShown && _settings.screenHeightDp > 0.0) {
        p.bannerHeightFraction = static_cast<float>(
            std::clamp(_bannerSize.heightDp / _settings.screenHeightDp, 0.0, 1.0));
    }
    p.bannerScreenShowing = _bannerScreenShowing;
    p.paused = _paused;
    return p;
}

// The close is queued like any other work, so this returns before the closed callback comes.
void SimulatedAdNetwork::PressClose() {
    _worker.Post([this] { DoClose(); });
}

void SimulatedAdNetwork::PressBanner() {
    _worker.Post([this] { DoPressBanner(); });
}

// Sends a callback without touching the network's state: announcing availability here does not
// change what IsRewardedVideoAvailable returns. Kinds that carry a placement or an error get a
// filled-in one.
void SimulatedAdNetwork::EmitCallback(AdCallback kind, bool available) {
    AdEvent e{kind, available, {}, {}};
    switch (kind) {
        case AdCallback::RewardedRewarded:
            e.placement = AdPlacement{std::string(kDefaultRewardedPlacement), "Reward", 1};
            break;
        case AdCallback::RewardedShowFailed:
        case AdCallback::InterstitialLoadFailed:
        case AdCallback::InterstitialShowFailed:
        case AdCallback::BannerLoadFailed:
            e.error = MakeError(SimulatedAdError::Scripted, "scripted failure");
            break;
        default:
            break;
    }
    EmitEvent(e);
}

void SimulatedAdNetwork::EmitEvent(const AdEvent& event) {
    // The task holds its own copy of the event, and Deliver runs on the worker as it does for the
    // network's own events.
    _worker.Post([this, event] { Deliver({event}); });
}

std::vector<AdRequest> SimulatedAdNetwork::Requests() const {
    std::lock_guard lock(_mutex);
    return {_requests.begin(), _requests.end()};
}

void SimulatedAdNetwork::ClearRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
}

std::size_t SimulatedAdNetwork::ListenerCount() const {
    std::lock_guard lock(_listenerMutex);
    return _listeners.size();
}

bool SimulatedAdNetwork::IsInitialised() const {
    std::lock_guard lock(_mutex);
    return _initialised;
}

// ---- Time ---------------------------------------------------------------------------------

double SimulatedAdNetwork::Now() const {
    return _worker.Now();
}

void SimulatedAdNetwork::Advance(double seconds) {
    _worker.Advance(seconds);
}

void SimulatedAdNetwork::WaitIdle() {
    _worker.WaitIdle();
}

void SimulatedAdNetwork::SyncToWallClock() {
    // On any other clock the worker's time is not driven from here.
    if (_worker.Clock() != WorkerClock::Virtual) return;
    double now = WallClock::Seconds();
    double step = 0.0;
    {
        std::lock_guard lock(_mutex);
        // The first call has nothing to compare with, and a clock that went backwards must not
        // rewind the network; both give a step of 0. From 100.000 to 100.016 the step is 0.016.
        if (_lastWallClock && now >= *_lastWallClock) step = now - *_lastWallClock;
        _lastWallClock = now;
    }
    // Even a zero step waits for the work queued so far, so each frame sees a settled
    // network. Outside the lock: advancing waits for tasks that take it.
    _worker.Advance(step);
}

void SimulatedAdNetwork::AttachToFrameLoop() {
    // Zero stands for no hook. A second attach would add a second hook, of which only the last
    // could be removed.
    if (_frameHook != 0) return;
    _frameHook = World::AddHook(FramePhase::Input, [this](float) { SyncToWallClock(); });
}

void SimulatedAdNetwork::DetachFromFrameLoop() {
    if (_frameHook == 0) return;
    World::RemoveHook(_frameHook);
    // Back to zero, so a later AttachToFrameLoop adds a hook again and a second detach does
    // nothing.
    _frameHook = 0;
}

// ---- Worker side ----------------------------------------------------------------------------
// Everything below runs on the worker thread. State changes under the lock; callbacks go
// out after it is released, so a listener may call back into the network.

void SimulatedAdNetwork::Deliver(const Events& events) {
    if (events.empty()) return;
    // Held for the whole batch, callbacks included, which is what lets RemoveListener wait for a
    // running delivery.
    std::lock_guard dispatching(_dispatchMutex);
    for (const AdEvent& e : events) {
        if (_adaptersDebug)
            Log::Info(std::string("ads debug: ") + std::string(AdCallbackName(e.kind)));
        // A fresh copy for each event, so callbacks may add or remove listeners while the loop
        // runs. A listener added during one event gets the next event of the same batch.
        std::vector<IAdNetworkListener*> listeners;
        {
            std::lock_guard lock(_listenerMutex);
            listeners = _listeners;
        }
        for (IAdNetworkListener* l : listeners) {
            {
                // A listener removed by an earlier callback of this delivery is skipped.
                std::lock_guard lock(_listenerMutex);
                if (std::find(_listeners.begin(), _listeners.end(), l) == _listeners.end())
                    continue;
            }
            // _listenerMutex and _mutex are free here, so the callback may call AddListener,
            // RemoveListener or the queries. _dispatchMutex is still held, so a slow callback
            // delays the worker and a RemoveListener on another thread.
            e.SendTo(*l);
        }
    }
}

// The caller must hold _mutex, as for the other methods here whose names end in Locked.
bool SimulatedAdNetwork::HasUnitLocked(AdUnit unit) const {
    return std::find(_units.begin(), _units.end(), unit) != _units.end();
}

// Both shows and the banner tap check this first, so at most one of the three covers the screen at
// a time.
bool SimulatedAdNetwork::FullScreenLocked() const {
    return _video.showing || _interstitialShowing || _bannerScreenShowing;
}

// Gives the first reason that stops a show of either kind, the most basic one first, or nothing.
// The callers add their own checks, for fill or load, after it.
std::optional<AdError> SimulatedAdNetwork::ShowBlockerLocked(AdUnit unit) const {
    if (!_initialised)
        return MakeError(SimulatedAdError::NotInitialised, "the network is not initialised");
    if (!HasUnitLocked(unit)) {
        return MakeError(SimulatedAdError::UnitNotInitialised,
                         std::string("the ") + UnitName(unit) + " unit was not initialised");
    }
    if (FullScreenLocked())
        return MakeError(SimulatedAdError::AnotherAdShowing, "another advert is on screen");
    return std::nullopt;
}

// Stores the availability in any case but adds an event only when it differs from the last one
// reported, so repeated failed loads do not repeat the callback. The caller delivers the events
// after unlocking.
void SimulatedAdNetwork::ReportAvailabilityLocked(bool available, Events& out) {
    _rewardedAvailable = available;
    if (_reportedAvailability == available) return;
    _reportedAvailability = available;
    out.push_back(AdEvent{AdCallback::RewardedAvailabilityChanged, available, {}, {}});
}

void SimulatedAdNetwork::ScheduleRewardedLoadLocked(double delay) {
    // At most one rewarded load is pending; a new one replaces it, so two cannot finish one after
    // the other.
    if (_rewardedLoadTask != 0) _worker.Cancel(_rewardedLoadTask);
    _rewardedLoadTask = _worker.Schedule(NonNegative(delay), [this] { DoRewardedLoad(); });
}

// Starts or resumes the video's clock from secondsLeft. With 18 seconds left at time 100, endsAt
// becomes 118 and the end task is due then.
void SimulatedAdNetwork::StartCountdownLocked() {
    // The end task carries the session number, so one left from an earlier video cannot end a
    // later one.
    std::uint64_t session = _video.session;
    _video.countingDown = true;
    _video.endsAt = _worker.Now() + _video.secondsLeft;
    _video.endTask = _worker.Schedule(_video.secondsLeft, [this, session] { DoVideoEnd(session); });
}

void SimulatedAdNetwork::DoInit(const std::string& appKey, const std::vector<AdUnit>& units) {
    std::unique_lock lock(_mutex);
    if (_initialised) {
        // Unlocked before logging, so the state is not held while the log writes.
        lock.unlock();
        Log::Warning("ads: Init ignored, the network is already initialised");
        return;
    }
    // Nothing has been stored yet, so a later Init with a key can still succeed.
    if (appKey.empty()) {
        lock.unlock();
        Log::Error("ads: Init failed, the app key is empty");
        return;
    }
    _initialised = true;
    _appKey = appKey;
    _units = units;
    // Only rewarded videos load by themselves; interstitials and banners wait for their load
    // calls.
    if (HasUnitLocked(AdUnit::RewardedVideo))
        ScheduleRewardedLoadLocked(_settings.rewardedLoadSeconds);
}

void SimulatedAdNetwork::DoRewardedLoad() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // This task is now running, so its id is cleared and the retry below does not try to
        // cancel it.
        _rewardedLoadTask = 0;
        // No retry is needed here: the end or close of a showing video schedules the next load,
        // and a video already available needs none.
        if (_video.showing || _rewardedAvailable) return;
        if (_settings.neverFill) {
            // With nothing to serve the load is tried again after the retry delay, so turning
            // neverFill off later lets a video arrive without another call.
            ReportAvailabilityLocked(false, out);
            ScheduleRewardedLoadLocked(_settings.rewardedRetrySeconds);
        } else {
            ReportAvailabilityLocked(true, out);
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoShowRewarded(const std::string& placement) {
    Events out;
    {
        std::lock_guard lock(_mutex);
        std::optional<AdError> error = ShowBlockerLocked(AdUnit::RewardedVideo);
        // Each check runs only while no error is set, so the listener gets the first reason: a
        // blocker, then no fill, then the scripted failure.
        if (!error && !_rewardedAvailable)
            error = MakeError(SimulatedAdError::NoFill, "no rewarded video is available");
        if (!error && _settings.failToShow)
            error = MakeError(SimulatedAdError::ShowFailed, "the rewarded video failed to show");
        if (error) {
            out.push_back(Failure(AdCallback::RewardedShowFailed, *error));
        } else {
            _video.showing = true;
            _video.placement = placement;
            _video.length = NonNegative(_settings.videoSeconds);
            _video.secondsLeft = _video.length;
            _video.countingDown = false;
            // A new number for each video makes end tasks of earlier ones stale.
            ++_video.session;
            // When the app is paused the video opens but its time stands still; DoPause starts the
            // countdown on resume.
            if (!_paused) StartCountdownLocked();
            out.push_back(Notice(AdCallback::RewardedOpened));
            // The video is used up. The listener therefore sees opened, availability false,
            // started, in that order.
            ReportAvailabilityLocked(false, out);
            out.push_back(Notice(AdCallback::RewardedStarted));
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoVideoEnd(std::uint64_t session) {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // Does nothing when the video was closed early or another one has taken its place.
        if (!_video.showing || _video.session != session) return;
        _video.showing = false;
        _video.countingDown = false;
        _video.endTask = 0;
        AdEvent reward{
            AdCallback::RewardedRewarded, false, AdPlacement{_video.placement, "Reward", 1}, {}};
        out.push_back(Notice(AdCallback::RewardedEnded));
        // The ended callback comes first either way. The setting swaps the other two, so a
        // listener can be tried with a reward that arrives before or after the close.
        if (_settings.rewardAfterClose) {
            out.push_back(Notice(AdCallback::RewardedClosed));
            out.push_back(reward);
        } else {
            out.push_back(reward);
            out.push_back(Notice(AdCallback::RewardedClosed));
        }
        // The next video starts loading as soon as this one is over.
        ScheduleRewardedLoadLocked(_settings.rewardedLoadSeconds);
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoLoadInterstitial() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        if (!_initialised) {
            out.push_back(Failure(
                AdCallback::InterstitialLoadFailed,
                MakeError(SimulatedAdError::NotInitialised, "the network is not initialised")));
        } else if (!HasUnitLocked(AdUnit::Interstitial)) {
            out.push_back(Failure(AdCallback::InterstitialLoadFailed,
                                  MakeError(SimulatedAdError::UnitNotInitialised,
                                            "the interstitial unit was not initialised")));
        } else if (_interstitial == LoadState::Loaded) {
            out.push_back(Notice(AdCallback::InterstitialReady));  // already there: say so again
        } else if (_interstitial == LoadState::None) {
            _interstitial = LoadState::Loading;
            // The result arrives in DoInterstitialLoaded. While the state is Loading, further
            // requests schedule nothing and add no event of their own; the one pending result
            // answers them all.
            _worker.Schedule(NonNegative(_settings.interstitialLoadSeconds),
                             [this] { DoInterstitialLoaded(); });
        }
        // A load in flight answers this request too.
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoInterstitialLoaded() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // Only a load still in progress can finish.
        if (_interstitial != LoadState::Loading) return;
        if (_settings.neverFill) {
            // Back to None, so the next LoadInterstitial starts over. Unlike rewarded videos there
            // is no automatic retry.
            _interstitial = LoadState::None;
            out.push_back(Failure(AdCallback::InterstitialLoadFailed,
                                  MakeError(SimulatedAdError::NoFill, "no interstitial to serve")));
        } else {
            _interstitial = LoadState::Loaded;
            out.push_back(Notice(AdCallback::InterstitialReady));
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoShowInterstitial() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        std::optional<AdError> error = ShowBlockerLocked(AdUnit::Interstitial);
        // A failed show leaves the interstitial loaded, so it can be tried again without another
        // load.
        if (!error && _interstitial != LoadState::Loaded)
            error = MakeError(SimulatedAdError::NotLoaded, "no interstitial is loaded");
        if (!error && _settings.failToShow)
            error = MakeError(SimulatedAdError::ShowFailed, "the interstitial failed to show");
        if (error) {
            out.push_back(Failure(AdCallback::InterstitialShowFailed, *error));
        } else {
            // Showing uses the advert up, so the next one needs its own LoadInterstitial. It has
            // no time limit and stays until PressClose.
            _interstitial = LoadState::None;
            _interstitialShowing = true;
            out.push_back(Notice(AdCallback::InterstitialOpened));
            out.push_back(Notice(AdCallback::InterstitialShowSucceeded));
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoLoadBanner(const BannerSize& size, BannerPosition position) {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // Counts up even when the request fails below, so an earlier load in flight is dropped. If
        // load 1 is pending and load 2 arrives, the result of load 1 comes with 1 while the
        // counter says 2.
        ++_bannerGeneration;
        if (!_initialised) {
            _banner = LoadState::None;
            out.push_back(Failure(
                AdCallback::BannerLoadFailed,
                MakeError(SimulatedAdError::NotInitialised, "the network is not initialised")));
        } else if (!HasUnitLocked(AdUnit::Banner)) {
            _banner = LoadState::None;
            out.push_back(Failure(AdCallback::BannerLoadFailed,
                                  MakeError(SimulatedAdError::UnitNotInitialised,
                                            "the banner unit was not initialised")));
        } else {
            _banner = LoadState::Loading;
            _bannerSize = size;
            _bannerPosition = position;
            // A new banner shows once loaded, even if the one before it was hidden.
            _bannerHidden = false;
            std::uint64_t generation = _bannerGeneration;
            _worker.Schedule(NonNegative(_settings.bannerLoadSeconds),
                             [this, generation] { DoBannerLoaded(generation); });
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoBannerLoaded(std::uint64_t generation) {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // The first test drops loads that were replaced or destroyed, the second one a banner that
        // is no longer waiting for a result.
        if (generation != _bannerGeneration || _banner != LoadState::Loading) return;
        if (_settings.neverFill) {
            _banner = LoadState::None;
            out.push_back(Failure(AdCallback::BannerLoadFailed,
                                  MakeError(SimulatedAdError::NoFill, "no banner to serve")));
        } else {
            _banner = LoadState::Loaded;
            out.push_back(Notice(AdCallback::BannerLoaded));
        }
    }
    Deliver(out);
}

// Closes whichever advert covers the screen; with none, the event list stays empty and Deliver
// returns at once.
void SimulatedAdNetwork::DoClose() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        if (_video.showing) {
            // The id is zero while the video is paused, as there is no end task to cancel then.
            if (_video.endTask != 0) _worker.Cancel(_video.endTask);
            _video.showing = false;
            _video.countingDown = false;
            _video.endTask = 0;
            // Closing early gives the closed callback alone, with neither ended nor rewarded
            // before it.
            out.push_back(Notice(AdCallback::RewardedClosed));
            ScheduleRewardedLoadLocked(_settings.rewardedLoadSeconds);
        } else if (_interstitialShowing) {
            _interstitialShowing = false;
            out.push_back(Notice(AdCallback::InterstitialClosed));
        } else if (_bannerScreenShowing) {
            _bannerScreenShowing = false;
            out.push_back(Notice(AdCallback::BannerDismissedScreen));
        }
    }
    Deliver(out);
}

void SimulatedAdNetwork::DoPressBanner() {
    Events out;
    {
        std::lock_guard lock(_mutex);
        // A tap counts only on a banner that can be seen and reached, so a hidden one, or one
        // under a full-screen advert, gives no callbacks.
        if (_banner != LoadState::Loaded || _bannerHidden || FullScreenLocked()) return;
        _bannerScreenShowing = true;
        out.push_back(Notice(AdCallback::BannerClicked));
        out.push_back(Notice(AdCallback::BannerPresentedScreen));
    }
    Deliver(out);
}

// Pausing stops only the countdown of a video; loads go on as scheduled. It sends no callbacks, so
// there is nothing to deliver.
void SimulatedAdNetwork::DoPause(bool paused) {
    std::lock_guard lock(_mutex);
    // A repeated pause or resume changes nothing, so the rest is not worked out twice.
    if (paused == _paused) return;
    _paused = paused;
    if (!_video.showing) return;
    if (paused && _video.countingDown) {
        // The video stands still while the app is away.
        _video.secondsLeft = NonNegative(_video.endsAt - _worker.Now());
        _video.countingDown = false;
        // Without this the old end task would still fire while the app is away. A 30 second video
        // paused after 12 keeps 18 seconds for StartCountdownLocked.
        _worker.Cancel(_video.endTask);
        _video.endTask = 0;
    } else if (!paused && !_video.countingDown) {
        StartCountdownLocked();
    }
}

void SimulatedAdNetwork::DoValidate() {
    // The lines are gathered under the lock, so the report shows one moment, and written after it
    // is released. As this runs on the worker, an Init posted before it has already taken effect.
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        std::lock_guard lock(_mutex);
        lines.emplace_back(LogLevel::Info, "ads: integration check of the simulated ad network");
        lines.emplace_back(_appKey.empty() ? LogLevel::Warning : LogLevel::Info,
                           "ads:   app key: " + MaskedKey(_appKey));
        lines.emplace_back(_initialised ? LogLevel::Info : LogLevel::Warning,
                           std::string("ads:   initialised: ") + (_initialised ? "yes" : "no"));
        std::string units;
        // The separator goes before each name but the first, as in "rewarded video, banner".
        for (AdUnit u : _units) units += (units.empty() ? "" : ", ") + std::string(UnitName(u));
        lines.emplace_back(LogLevel::Info,
                           "ads:   ad units: " + (units.empty() ? std::string("none") : units));
        // Three answers, since a consent that was never passed differs from one that was refused.
        lines.emplace_back(LogLevel::Info,
                           std::string("ads:   consent: ") +
                               (!_consent ? "not set" : (*_consent ? "given" : "refused")));
        lines.emplace_back(LogLevel::Info, std::string("ads:   adapters debug: ") +
                                               (_adaptersDebug ? "on" : "off"));
        lines.emplace_back(
            _initialised ? LogLevel::Info : LogLevel::Warning,
            std::string("ads:   adapter Simulated: ") +
                (_initialised ? "verified" : "not verified, Init has not succeeded"));
    }
    for (auto& [level, text] : lines) Log::Write(level, text);
}

}  // namespace engine
