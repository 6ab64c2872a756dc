#pragma once
// What an ad network reports back: the callback kinds, their records and the listener.
//
// Ad networks call back on a thread of their own, not the caller's; a listener must be
// safe to call from any thread (the usual listener only queues the event for the main
// thread and returns).
#include <string>
#include <string_view>

namespace engine {

/// The placement an advert was shown for, as the network reports it with a reward.
struct AdPlacement {
    /// The placement name; the network's default placement when shown without one.
    std::string name;
    /// The reward configured for the placement ("Reward").
    std::string rewardName;
    /// How many of the reward the placement grants.
    int rewardAmount = 0;
};

/// Why a load or a show failed: the network's code and its readable description.
struct AdError {
    int code = 0;
    std::string description;
};

/// Every kind of callback an ad network gives, one per listener method.
enum class AdCallback {
    RewardedOpened,
    RewardedClosed,
    RewardedStarted,
    RewardedEnded,
    RewardedRewarded,
    RewardedShowFailed,
    RewardedAvailabilityChanged,
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialOpened,
    InterstitialClosed,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerPresentedScreen,
    BannerDismissedScreen,
};

/// The callback kind's name ("RewardedClosed"), for log lines.
constexpr std::string_view AdCallbackName(AdCallback kind) {
    switch (kind) {
        case AdCallback::RewardedOpened:
            return "RewardedOpened";
        case AdCallback::RewardedClosed:
            return "RewardedClosed";
        case AdCallback::RewardedStarted:
            return "RewardedStarted";
        case AdCallback::RewardedEnded:
            return "RewardedEnded";
        case AdCallback::RewardedRewarded:
            return "RewardedRewarded";
        case AdCallback::RewardedShowFailed:
            return "RewardedShowFailed";
        case AdCallback::RewardedAvailabilityChanged:
            return "RewardedAvailabilityChanged";
        case AdCallback::InterstitialReady:
            return "InterstitialReady";
        case AdCallback::InterstitialLoadFailed:
            return "InterstitialLoadFailed";
        case AdCallback::InterstitialOpened:
            return "InterstitialOpened";
        case AdCallback::InterstitialClosed:
            return "InterstitialClosed";
        case AdCallback::InterstitialShowSucceeded:
            return "InterstitialShowSucceeded";
        case AdCallback::InterstitialShowFailed:
            return "InterstitialShowFailed";
        case AdCallback::BannerLoaded:
            return "BannerLoaded";
        case AdCallback::BannerLoadFailed:
            return "BannerLoadFailed";
        case AdCallback::BannerClicked:
            return "BannerClicked";
        case AdCallback::BannerPresentedScreen:
            return "BannerPresentedScreen";
        case AdCallback::BannerDismissedScreen:
            return "BannerDismissedScreen";
    }
    return "Unknown";
}

/// Receives an ad network's callbacks. Every method has an empty default, so a listener
/// overrides only what it needs. Called on the network's own thread.
class IAdNetworkListener {
public:
    virtual ~IAdNetworkListener() = default;

    /// A rewarded video covered the screen.
    virtual void OnRewardedVideoOpened() {}
    /// A rewarded video left the screen, watched or not.
    virtual void OnRewardedVideoClosed() {}
    /// A rewarded video began to play.
    virtual void OnRewardedVideoStarted() {}
    /// A rewarded video played to its end.
    virtual void OnRewardedVideoEnded() {}
    /// A rewarded video earned its reward for the placement.
    virtual void OnRewardedVideoRewarded(const AdPlacement& /*placement*/) {}
    /// A rewarded video could not be shown.
    virtual void OnRewardedVideoShowFailed(const AdError& /*error*/) {}
    /// Whether a rewarded video can be shown changed to the given value.
    virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}

    /// An interstitial finished loading and can be shown.
    virtual void OnInterstitialReady() {}
    /// An interstitial load ended without an advert.
    virtual void OnInterstitialLoadFailed(const AdError& /*error*/) {}
    /// An interstitial covered the screen.
    virtual void OnInterstitialOpened() {}
    /// An interstitial left the screen.
    virtual void OnInterstitialClosed() {}
    /// An interstitial was shown successfully (follows the open).
    virtual void OnInterstitialShowSucceeded() {}
    /// An interstitial could not be shown.
    virtual void OnInterstitialShowFailed(const AdError& /*error*/) {}

    /// A banner loaded and is on screen (unless hidden).
    virtual void OnBannerLoaded() {}
    /// A banner load ended without an advert.
    virtual void OnBannerLoadFailed(const AdError& /*error*/) {}
    /// The player tapped the banner.
    virtual void OnBannerClicked() {}
    /// The banner opened a full-screen page over the app.
    virtual void OnBannerPresentedScreen() {}
    /// The banner's full-screen page closed.
    virtual void OnBannerDismissedScreen() {}
};

/// One callback with the records it carries; SendTo calls the matching listener method.
struct AdEvent {
    AdCallback kind = AdCallback::RewardedOpened;
    /// The flag of RewardedAvailabilityChanged; unused by the other kinds.
    bool available = false;
    /// The placement of RewardedRewarded; unused by the other kinds.
    AdPlacement placement;
    /// The error of the failure kinds; unused by the others.
    AdError error;

    /// Calls the listener method of this kind with this event's records.
    void SendTo(IAdNetworkListener& listener) const;
};

}  // namespace engine
