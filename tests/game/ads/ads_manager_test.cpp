// Bringing adverts up as the loading screen does: the service object is activated once
// the privacy policy is accepted, the banner and first interstitial are requested one
// frame later, and the network's integration report follows one frame after that.
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ads/advertising.h"
#include "tests/game/ads/advertising_fixture.h"

using engine::AdRequestKind;
using kelvane::AdsManager;
using kelvane::Advertising;

namespace {

class AdsManagerTest : public ads_testing::AdvertisingTest {};

TEST_F(AdsManagerTest, RequestsTheBottomBannerThenTheFirstInterstitial) {
    StartService();
    net->ClearRequests();
    AdsManager::InitInterstitialAndBanner();
    std::vector<engine::AdRequest> r = net->Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, AdRequestKind::LoadBanner);
    EXPECT_EQ(r[0].bannerPosition, engine::BannerPosition::Bottom);
    EXPECT_EQ(r[0].bannerSize.name, engine::BannerSize::Standard().name);
    EXPECT_EQ(r[0].bannerSize.heightDp, engine::BannerSize::Standard().heightDp);
    EXPECT_EQ(r[1].kind, AdRequestKind::LoadInterstitial);

    Seconds(2.0);
    EXPECT_TRUE(Advertising::Instance()->IsInterstitialReady());
    engine::AdPresentation shown = net->Presentation();
    EXPECT_TRUE(shown.bannerShown);
    EXPECT_EQ(shown.bannerPosition, engine::BannerPosition::Bottom);
}

TEST_F(AdsManagerTest, WithoutAServiceLogsAndAsksNothing) {
    engine::LogCapture log;
    AdsManager::InitInterstitialAndBanner();
    EXPECT_TRUE(net->Requests().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no advertising service"), 1);
}

TEST_F(AdsManagerTest, LoadingSequenceBringsAdvertsUpInOrder) {
    Advertising* ads = AddService({.debug = false}, false);
    Advertising::SetConsent(true);  // the player accepts the privacy policy
    ads->Owner().SetActive(true);
    Frames(1);
    AdsManager::InitInterstitialAndBanner();
    Frames(1);
    engine::LogCapture log;
    ads->ValidateIntegration();
    net->WaitIdle();

    std::vector<AdRequestKind> kinds;
    for (const auto& r : net->Requests()) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<AdRequestKind>{
                         AdRequestKind::SetConsent, AdRequestKind::Init,
                         AdRequestKind::SetAdaptersDebug, AdRequestKind::LoadBanner,
                         AdRequestKind::LoadInterstitial, AdRequestKind::ValidateIntegration}));
    EXPECT_TRUE(log.Contains("integration check"));
    EXPECT_TRUE(log.Contains("consent: given"));
    EXPECT_TRUE(log.Contains("initialised: yes"));
    EXPECT_FALSE(log.Contains("android-key-0001"));  // the report masks the key
}

}  // namespace
