/*
 * Looks up the running advertising service afresh at each call and asks it for a banner and then
 * an interstitial, so it has to be called after the service has started.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace kelvane {

engine::Ref<Advertising> AdsManager::_advertising;
const bool AdsManager::_resetsWithStatics = engine::Statics::Register([] { _advertising.Reset(); });

void AdsManager::InitInterstitialAndBanner() {
    _advertising.Reset(Advertising::Instance());
    if (!_advertising) {
        engine::Log::Error("AdsManager: no advertising service has started; no banner requested");
        return;
    }
    _advertising->LoadBanner(engine::BannerPosition::Bottom);
    _advertising->LoadInterstitial();
}

}  // namespace kelvane
