/*
 * Turns a stored ad callback back into a call on a listener. An event holds its kind and all the
 * records any kind may need, so it can be queued or handed between threads by value; SendTo then
 * picks the one listener method for the kind and passes just the record that belongs to it.
 */
#include "engine/ads/ad_network_listener.h"

namespace engine {

// Calls exactly one method for a listed kind, on the calling thread, and returns when the listener
// does. There is no default case, so a compiler can warn when a new kind is added without one; a
// value outside the enum calls nothing.
void AdEvent::SendTo(IAdNetworkListener& listener) const {
    switch (kind) {
        case AdCallback::RewardedOpened:
            listener.OnRewardedVideoOpened();
            return;
        case AdCallback::RewardedClosed:
            listener.OnRewardedVideoClosed();
            return;
        case AdCallback::RewardedStarted:
            listener.OnRewardedVideoStarted();
            return;
        case AdCallback::RewardedEnded:
            listener.OnRewardedVideoEnded();
            return;
        case AdCallback::RewardedRewarded:
            // The listener gets a reference into this event, so it must copy the placement if it
            // needs it after the event is gone.
            listener.OnRewardedVideoRewarded(placement);
            return;
        case AdCallback::RewardedShowFailed:
            listener.OnRewardedVideoShowFailed(error);
            return;
        case AdCallback::RewardedAvailabilityChanged:
            listener.OnRewardedVideoAvailabilityChanged(available);
            return;
        case AdCallback::InterstitialReady:
            listener.OnInterstitialReady();
            return;
        case AdCallback::InterstitialLoadFailed:
            listener.OnInterstitialLoadFailed(error);
            return;
        case AdCallback::InterstitialOpened:
            listener.OnInterstitialOpened();
            return;
        case AdCallback::InterstitialClosed:
            listener.OnInterstitialClosed();
            return;
        case AdCallback::InterstitialShowSucceeded:
            listener.OnInterstitialShowSucceeded();
            return;
        case AdCallback::InterstitialShowFailed:
            listener.OnInterstitialShowFailed(error);
            return;
        case AdCallback::BannerLoaded:
            listener.OnBannerLoaded();
            return;
        case AdCallback::BannerLoadFailed:
            listener.OnBannerLoadFailed(error);
            return;
        case AdCallback::BannerClicked:
            listener.OnBannerClicked();
            return;
        case AdCallback::BannerPresentedScreen:
            listener.OnBannerPresentedScreen();
            return;
        case AdCallback::BannerDismissedScreen:
            listener.OnBannerDismissedScreen();
            return;
    }
}

}  // namespace engine
