#pragma once
// Advertising: the game's one gateway to the ad network.
//
// The service object sits inactive in the loading scene until the player accepts the
// privacy policy; its first start registers the instance, initialises the network and
// subscribes to its callbacks. The network calls back on its own thread: those callbacks
// only queue a CallbackTypes kind, and Update handles at most one queued kind per frame
// on the main thread, oldest first, while the service object is active.
//
// Rewarded videos: ShowRewardedVideo stores the caller's callback (or list) and the
// callbacks run once, on the main thread, when the video closes, and only when the
// network reported the reward of that video before it closed. A close without a reward,
// a failed show or a newer request drops them without running.
//
// Interstitials: ShowInterstitial shows one only when it is loaded and the cooldown is
// over, otherwise it asks for a load. The cooldown restarts at start-up and at each close.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/ads/callback_queue.h"
#include "game/ads/callback_types.h"

namespace kelvane {

class Advertising : public engine::Component {
public:
    ENGINE_COMPONENT(Advertising)

    /// A reward callback.
    using Callback = std::function<void()>;
    /// Reward callbacks run together, in list order.
    using CallbackList = std::vector<Callback>;

    Advertising() = default;
    ~Advertising() override;

    /// The registered service; nullptr before the service object first starts and once
    /// it is destroyed.
    static Advertising* Instance();
    /// Local wall-clock time (seconds since 0001-01-01, as engine::WallClock) after which
    /// an interstitial may be shown.
    static double TimeNextInterstitialAllowed();
    /// Gives the network the user's consent to adverts; needs no running service.
    static void SetConsent(bool consent);
    /// Queues a callback kind for the main thread; safe on any thread. The network's
    /// callbacks end here.
    static void EnqueueCallback(CallbackTypes kind);
    /// Callback kinds queued and not yet handled.
    static std::size_t PendingCallbacks();

    void Visit(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// Starts a rewarded video whose reward runs the callback (see the rules above).
    /// Without an available video it logs "Rewarded video not available" and stores nothing.
    void ShowRewardedVideo(Callback callback);
    /// As above with a list: its non-empty entries run in list order. The list is shared
    /// with the caller, so it is read as it stands when the video closes.
    void ShowRewardedVideo(std::shared_ptr<CallbackList> callbackList);
    /// Shows an interstitial when one is ready and the cooldown is over; otherwise asks
    /// the network to load one.
    void ShowInterstitial();
    /// Asks the network to load an interstitial.
    void LoadInterstitial();
    /// Asks the network for a banner of its standard size at the position.
    void LoadBanner(engine::BannerPosition position);
    /// The network's answer whether an interstitial is loaded.
    bool IsInterstitialReady();
    /// The network's answer whether a rewarded video can be shown.
    bool IsRewardedVideoAvailable();
    /// Asks the network to check its set-up and log its report.
    void ValidateIntegration();
    /// Sets the interstitial cooldown in whole seconds; used from the next close on.
    void SetInterstitialTimer(int seconds);

    /// Raised when the network grants a rewarded video's reward.
    engine::Event<> RewardedVideoAdReward;
    /// Raised when an interstitial opens.
    engine::Event<> InterstitialAdOpened;
    /// Raised when an interstitial closes, after the cooldown has restarted.
    engine::Event<> InterstitialAdClosed;
    /// Raised with the new value when rewarded-video availability changes.
    engine::Event<bool> RewardedVideoAvailabilityChanged;
    /// Raised when the banner presents a full-screen page.
    engine::Event<> BannerPresented;

private:
    // Turns each network callback into its kind on the queue; touches nothing else.
    class Dispatcher final : public engine::IAdNetworkListener {
    public:
        void OnRewardedVideoOpened() override;
        void OnRewardedVideoClosed() override;
        void OnRewardedVideoEnded() override;
        void OnRewardedVideoRewarded(const engine::AdPlacement& placement) override;
        void OnRewardedVideoShowFailed(const engine::AdError& error) override;
        void OnRewardedVideoAvailabilityChanged(bool available) override;
        void OnInterstitialOpened() override;
        void OnInterstitialClosed() override;
        void OnBannerPresentedScreen() override;
    };

    /// The app key of the platform the game is built for.
    const std::string& AdNetworkAppKey() const;
    engine::IAdNetwork& Network();
    bool IsRegistered() const;
    void Handle(CallbackTypes kind);
    void RewardedVideoAdClosedEvent();
    void InterstitialAdClosedEvent();
    void ResetCallback();
    void Unsubscribe();
    static void ResetStatics();

    std::string _adNetworkAppKeyIos;
    std::string _adNetworkAppKeyAndroid;
    int _interstitialTimer = 0;
    bool _debug = false;
    bool _successRewardedVideo = false;
    // The requested video has opened: only its own reward counts, not a late one of an
    // earlier video.
    bool _rewardedVideoOpened = false;
    bool _rewardedVideoRequested = false;
    std::shared_ptr<engine::IAdNetwork> _network;  // the one subscribed to, from start-up
    Dispatcher _dispatcher;

    static double _timeNextInterstitialAllowed;
    static Callback _actionCallback;
    static std::shared_ptr<CallbackList> _actionsCallback;
    static engine::Ref<Advertising> _instance;
    static CallbackQueue _callbacksToDispatch;
    static const bool _resetsWithStatics;
};

}  // namespace kelvane
