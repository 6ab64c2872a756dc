#pragma once
// The kinds of ad network callback that the advertising service queues for the main thread.
#include <cstdint>

namespace kelvane {

/// One ad network callback, as queued by the advertising service. The values are fixed.
enum class CallbackTypes : std::int32_t {
    RewardedOpened = 0,        // a rewarded video opened
    RewardedClosed = 1,        // a rewarded video closed, watched or not
    RewardedEnded = 2,         // a rewarded video played to its end
    RewardedReward = 3,        // a rewarded video granted its reward
    RewardedShowFailed = 4,    // a rewarded video failed to show
    RewardedAvailable = 5,     // a rewarded video became available
    RewardedNotAvailable = 6,  // no rewarded video is available any more
    InterstitialOpened = 7,    // an interstitial opened
    InterstitialClosed = 8,    // an interstitial closed
    BannerPresented = 9,       // the banner presented a full-screen page
};

}  // namespace kelvane
