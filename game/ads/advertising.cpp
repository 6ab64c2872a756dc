/*
 * Carries ad events from the network's thread to the game: the dispatcher queues a kind, Update
 * takes it out on the main thread, and Handle changes flags, raises events or runs reward
 * callbacks. A reward passes through three flags in order, requested, opened and successful, and
 * ResetCallback clears them together with the stored callbacks. The callbacks, cooldown, instance
 * and queue are static, while the flags and the subscribed network belong to the object. Start
 * subscribes the dispatcher, and Unsubscribe must run before the dispatcher is freed.
 */
#include "game/ads/advertising.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "game/ads/ad_network_provider.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Advertising);

double Advertising::_timeNextInterstitialAllowed = 0.0;
Advertising::Callback Advertising::_actionCallback;
std::shared_ptr<Advertising::CallbackList> Advertising::_actionsCallback;
engine::Ref<Advertising> Advertising::_instance;
CallbackQueue Advertising::_callbacksToDispatch;
const bool Advertising::_resetsWithStatics = engine::Statics::Register(&Advertising::ResetStatics);

// ---- Network callbacks (network thread) -----------------------------------------------

void Advertising::Dispatcher::OnRewardedVideoOpened() {
    EnqueueCallback(CallbackTypes::RewardedOpened);
}
void Advertising::Dispatcher::OnRewardedVideoClosed() {
    EnqueueCallback(CallbackTypes::RewardedClosed);
}
void Advertising::Dispatcher::OnRewardedVideoEnded() {
    EnqueueCallback(CallbackTypes::RewardedEnded);
}
// The queue carries kinds alone, so the placement is dropped here, as is the error of a failed
// show.
void Advertising::Dispatcher::OnRewardedVideoRewarded(const engine::AdPlacement&) {
    EnqueueCallback(CallbackTypes::RewardedReward);
}
void Advertising::Dispatcher::OnRewardedVideoShowFailed(const engine::AdError&) {
    EnqueueCallback(CallbackTypes::RewardedShowFailed);
}
// With no room for a value in the queue, the boolean becomes one of two kinds, and Handle turns it
// back into true or false.
void Advertising::Dispatcher::OnRewardedVideoAvailabilityChanged(bool available) {
    EnqueueCallback(available ? CallbackTypes::RewardedAvailable
                              : CallbackTypes::RewardedNotAvailable);
}
void Advertising::Dispatcher::OnInterstitialOpened() {
    EnqueueCallback(CallbackTypes::InterstitialOpened);
}
void Advertising::Dispatcher::OnInterstitialClosed() {
    EnqueueCallback(CallbackTypes::InterstitialClosed);
}
void Advertising::Dispatcher::OnBannerPresentedScreen() {
    EnqueueCallback(CallbackTypes::BannerPresented);
}

// ---- Statics ------------------------------------------------------------------------------

Advertising* Advertising::Instance() {
    return _instance.Get();
}

double Advertising::TimeNextInterstitialAllowed() {
    return _timeNextInterstitialAllowed;
}

void Advertising::SetConsent(bool consent) {
    // Goes through the provider and not through the service's own pointer, so it works before
    // Start. It makes the default network if none exists yet.
    AdNetworkProvider::Get()->SetConsent(consent);
}

void Advertising::EnqueueCallback(CallbackTypes kind) {
    _callbacksToDispatch.Push(kind);
}

std::size_t Advertising::PendingCallbacks() {
    return _callbacksToDispatch.Size();
}

// Clears only the shared state, so that old callbacks and queued kinds don't reach a service
// started later. An object's own flags and subscription are left as they are.
void Advertising::ResetStatics() {
    _timeNextInterstitialAllowed = 0.0;
    _actionCallback = nullptr;
    _actionsCallback.reset();
    _instance.Reset();
    _callbacksToDispatch.Clear();
}

// ---- Lifecycle ------------------------------------------------------------------------------

Advertising::~Advertising() {
    // Normally done in OnDestroy; the network must never call into a freed listener.
    Unsubscribe();
}

void Advertising::Visit(engine::FieldVisitor& v) {
    v.Field("_adNetworkAppKeyIos", _adNetworkAppKeyIos);
    v.Field("_adNetworkAppKeyAndroid", _adNetworkAppKeyAndroid);
    v.Field("_interstitialTimer", _interstitialTimer);
    v.Field("_debug", _debug);
}

void Advertising::Start() {
    // A second service is destroyed before it takes a network, so its later Unsubscribe does
    // nothing and the first one's subscription stays in place.
    if (_instance) {
        engine::SceneObject::Destroy(&Owner());
        return;
    }
    _instance.Reset(this);
    // No interstitial during the first cooldown after start.
    _timeNextInterstitialAllowed = engine::WallClock::Seconds() + _interstitialTimer;
    engine::SceneObject::DontDestroyOnLoad(&Owner());

    // Kept by the object so that RemoveListener later reaches the same network that got
    // AddListener, even if the provider has been given another one since.
    _network = AdNetworkProvider::Get();
    _network->Init(AdNetworkAppKey(), {engine::AdUnit::RewardedVideo, engine::AdUnit::Interstitial,
                                       engine::AdUnit::Banner});
    _network->SetAdaptersDebug(_debug);
    _network->AddListener(&_dispatcher);
}

void Advertising::Update() {
    // A second service, destroyed at its start but still updating this frame, must not
    // take a kind that only the registered one can handle.
    if (!IsRegistered()) return;
    // Three kinds queued together, such as opened, reward and closed, take three updates and keep
    // that order, so the reward is known before the close is handled.
    if (std::optional<CallbackTypes> kind = _callbacksToDispatch.TryPop()) Handle(*kind);
}

void Advertising::OnApplicationPause(bool paused) {
    if (IsRegistered()) Network().OnApplicationPause(paused);
}

void Advertising::OnDestroy() {
    Unsubscribe();
}

void Advertising::Unsubscribe() {
    // Both OnDestroy and the destructor come here. The pointer is cleared after the first pass, so
    // the second one stops at this test.
    if (!_network) return;
    // Returns once no callback of the network is still inside the dispatcher.
    _network->RemoveListener(&_dispatcher);
    _network.reset();
}

// ---- Handling (main thread) -----------------------------------------------------------------

void Advertising::Handle(CallbackTypes kind) {
    switch (kind) {
        case CallbackTypes::RewardedOpened:
            // An opened kind that arrives with no request pending is ignored, and a reward after
            // it then can't set the success flag.
            if (_rewardedVideoRequested) _rewardedVideoOpened = true;
            break;
        case CallbackTypes::RewardedClosed:
            RewardedVideoAdClosedEvent();
            break;
        // Nothing is paid out when playback ends; the stored callbacks wait for the closed kind.
        case CallbackTypes::RewardedEnded:
            break;
        case CallbackTypes::RewardedReward:
            // The flag lets the close run the stored callbacks. The event is raised even when the
            // flag stays unset, so listeners also hear of rewards that no current request will be
            // paid for.
            if (_rewardedVideoOpened) _successRewardedVideo = true;
            RewardedVideoAdReward.Raise();
            break;
        case CallbackTypes::RewardedShowFailed:
            ResetCallback();
            break;
        case CallbackTypes::RewardedAvailable:
            RewardedVideoAvailabilityChanged.Raise(true);
            break;
        case CallbackTypes::RewardedNotAvailable:
            RewardedVideoAvailabilityChanged.Raise(false);
            break;
        case CallbackTypes::InterstitialOpened:
            InterstitialAdOpened.Raise();
            break;
        case CallbackTypes::InterstitialClosed:
            InterstitialAdClosedEvent();
            break;
        case CallbackTypes::BannerPresented:
            BannerPresented.Raise();
            break;
    }
}

void Advertising::RewardedVideoAdClosedEvent() {
    // Opened, reward, closed runs the callbacks; opened, closed drops them.
    if (!_successRewardedVideo) {
        ResetCallback();
        return;
    }
    // Taken out before running: a callback that starts the next video keeps its own
    // request, and a list changed by its callbacks is not walked while it changes.
    Callback single = std::move(_actionCallback);
    std::shared_ptr<CallbackList> list = std::move(_actionsCallback);
    // A null list becomes an empty one, so the loop below needs no test of its own.
    CallbackList entries = list ? *list : CallbackList{};
    // Must come before the callbacks run. One of them may call ShowRewardedVideo, and a reset
    // after that would wipe the new request and its flags.
    ResetCallback();
    if (single) single();
    for (const Callback& entry : entries)
        if (entry) entry();
}

void Advertising::InterstitialAdClosedEvent() {
    // Set before the event is raised, so a listener that asks for an interstitial at once already
    // meets the new cooldown. A close at second 1000 with a timer of 60 gives 1060.
    _timeNextInterstitialAllowed = engine::WallClock::Seconds() + _interstitialTimer;
    InterstitialAdClosed.Raise();
}

// Clears both forms of stored callback, the single one and the list, so nothing from one request
// is left to run for the next.
void Advertising::ResetCallback() {
    _actionCallback = nullptr;
    _actionsCallback.reset();
    _successRewardedVideo = false;
    _rewardedVideoRequested = false;
    _rewardedVideoOpened = false;
}

// ---- Operations -------------------------------------------------------------------------------

void Advertising::ShowRewardedVideo(Callback callback) {
    // Comes before the availability check, so even a request that can't be met drops the callbacks
    // of the one before it.
    ResetCallback();
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Info("Rewarded video not available");
        return;
    }
    // The callback and the request flag are in place before the network is asked, so they are
    // ready when the opened kind is handled.
    _actionCallback = std::move(callback);
    _rewardedVideoRequested = true;
    Network().ShowRewardedVideo("");
}

void Advertising::ShowRewardedVideo(std::shared_ptr<CallbackList> callbackList) {
    ResetCallback();
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Info("Rewarded video not available");
        return;
    }
    // Only the pointer is stored. The entries are copied out when the video closes, so changes the
    // caller makes until then still count.
    _actionsCallback = std::move(callbackList);
    _rewardedVideoRequested = true;
    Network().ShowRewardedVideo("");
}

void Advertising::ShowInterstitial() {
    // The comparison is strict: with a limit of 1060, a call at exactly 1060 still only asks for a
    // load.
    if (IsInterstitialReady() && engine::WallClock::Seconds() > _timeNextInterstitialAllowed) {
        Network().ShowInterstitial("");
        return;
    }
    LoadInterstitial();
}

void Advertising::LoadInterstitial() {
    Network().LoadInterstitial();
}

void Advertising::LoadBanner(engine::BannerPosition position) {
    Network().LoadBanner(engine::BannerSize::Standard(), position);
}

bool Advertising::IsInterstitialReady() {
    return Network().IsInterstitialReady();
}

bool Advertising::IsRewardedVideoAvailable() {
    return Network().IsRewardedVideoAvailable();
}

void Advertising::ValidateIntegration() {
    Network().ValidateIntegration();
}

void Advertising::SetInterstitialTimer(int seconds) {
    _interstitialTimer = seconds;
}

// ---- Helpers ------------------------------------------------------------------------------------

const std::string& Advertising::AdNetworkAppKey() const {
#if defined(__APPLE__)
    return _adNetworkAppKeyIos;
#else
    // Android, and the desktop build, which stands in for an Android phone.
    return _adNetworkAppKeyAndroid;
#endif
}

engine::IAdNetwork& Advertising::Network() {
    // Before Start and after Unsubscribe the object has no network of its own and uses the
    // provider's. The provider's shared pointer keeps that one alive, so use the reference at once
    // and don't store it.
    return _network ? *_network : *AdNetworkProvider::Get();
}

bool Advertising::IsRegistered() const {
    // False for a duplicate service, and for the first one too after a statics reset.
    return _instance.Get() == this;
}

}  // namespace kelvane
