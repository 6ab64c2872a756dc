#pragma once
// AdsManager: brings up the banner and the first interstitial once the service runs.
#include "engine/core/ref.h"
#include "game/ads/advertising.h"

namespace kelvane {

class AdsManager {
public:
    /// Captures Advertising::Instance(), then asks it for the bottom banner and loads the
    /// first interstitial. Without a registered service it logs an error and does nothing.
    static void InitInterstitialAndBanner();

private:
    static engine::Ref<Advertising> _advertising;
    static const bool _resetsWithStatics;
};

}  // namespace kelvane
