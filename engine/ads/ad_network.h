#pragma once
// The ad network SDK seam: the operations the game asks of an ad network.
//
// Every operation may be called from any thread and returns at once; the network works
// in the background and reports through IAdNetworkListener callbacks, which come from the
// network's own thread. The usual order of use: SetConsent, Init, SetAdaptersDebug,
// AddListener, LoadBanner, LoadInterstitial, ValidateIntegration, then the queries and
// shows as play goes on, OnApplicationPause on every pause and resume, and RemoveListener
// before the listener goes away.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_network_listener.h"

namespace engine {

/// The kinds of advert a network is initialised for.
enum class AdUnit { RewardedVideo, Interstitial, Banner };

/// Where the banner strip sits on the screen.
enum class BannerPosition { Top, Bottom };

/// A banner's size in density-independent pixels, with the network's name for it.
struct BannerSize {
    std::string name;
    int widthDp = 0;
    int heightDp = 0;
    /// The network's standard phone banner, 320 x 50 dp.
    static BannerSize Standard() { return {"BANNER", 320, 50}; }
};

/// An ad network SDK as the game uses it.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    /// Passes the user's consent to personalised adverts; call before Init when known.
    virtual void SetConsent(bool consent) = 0;
    /// Starts the network with the app key and the ad units to serve. Rewarded videos then
    /// load by themselves and their availability is reported through the listener.
    /// A call after a successful one is ignored.
    virtual void Init(std::string_view appKey, const std::vector<AdUnit>& units) = 0;
    /// Switches the debug logging of the network's adapters.
    virtual void SetAdaptersDebug(bool enabled) = 0;

    /// Adds a listener for every callback; adding one twice has no further effect.
    virtual void AddListener(IAdNetworkListener* listener) = 0;
    /// Removes a listener. Once this returns (from any other thread than the network's),
    /// the listener is not called again and none of its calls is still running, so it
    /// may be destroyed. Called from inside a callback, only the running call finishes.
    virtual void RemoveListener(IAdNetworkListener* listener) = 0;

    /// Loads a banner of the size at the position; it shows once loaded. A banner already
    /// there is replaced.
    virtual void LoadBanner(const BannerSize& size, BannerPosition position) = 0;
    /// Shows a loaded banner again after HideBanner.
    virtual void DisplayBanner() = 0;
    /// Takes the banner off the screen, keeping it loaded.
    virtual void HideBanner() = 0;
    /// Removes the banner; the next one needs LoadBanner.
    virtual void DestroyBanner() = 0;

    /// Starts loading an interstitial; OnInterstitialReady or OnInterstitialLoadFailed follows.
    virtual void LoadInterstitial() = 0;
    /// True while a loaded interstitial waits to be shown.
    virtual bool IsInterstitialReady() = 0;
    /// Shows the loaded interstitial for the placement (empty: the default placement).
    /// The opened and closed callbacks follow, or the show-failed callback.
    virtual void ShowInterstitial(std::string_view placement) = 0;

    /// True while a rewarded video can be shown.
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Shows a rewarded video for the placement (empty: the default placement). The
    /// opened callback follows, then the rewarded and closed callbacks (rewarded only
    /// when watched to the end), or the show-failed callback.
    virtual void ShowRewardedVideo(std::string_view placement) = 0;

    /// Checks the network's set-up and writes its report to the log.
    virtual void ValidateIntegration() = 0;
    /// Tells the network the app was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace engine
