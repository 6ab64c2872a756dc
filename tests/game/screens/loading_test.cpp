// The loading scene as a player meets it: the first launch holds at the privacy dialog
// until the policy is accepted, then adverts come up; later launches pass straight on.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "game/foundation/saves.h"
#include "game/screens/accept_privacy_policy_button.h"
#include "game/screens/loading.h"
#include "tests/game/screens/game_screens_fixture.h"

using engine::AdRequestKind;
using engine::SceneObject;
using engine::World;
using kelvane::Advertising;
using kelvane::Saves;

namespace {

// Drives the "LoadingFlow" content: Launch loads the scene, Accept clicks past the dialog, and
// FromLoading and DialogShown look at what is left of the scene at that moment.
class LoadingTest : public game_screens_testing::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The level is a static setting, so each test starts from a known 33; a test that needs
        // another level sets it after this and before Launch.
        engine::DeviceInfo::SetApiLevel(33);
    }
    void TearDown() override {
        engine::DeviceInfo::SetApiLevel(33);
        ScreensTest::TearDown();
    }
    /// Starts the app on the loading scene, as the boot does.
    void Launch() {
        ASSERT_NE(World::LoadScene("LoadingFlow"), nullptr);
        Frames(1);
    }
    /// The object of the loading scene while it is loaded.
    static SceneObject* FromLoading(const char* name) {
        // Looked up anew on each call, because the scene unloads itself after acceptance; once it
        // is gone the result is null rather than a stale pointer.
        engine::Scene* scene = World::GetSceneByName("LoadingFlow");
        if (!scene) return nullptr;
        // Only root objects are compared, so a name deeper in the tree is not found.
        for (SceneObject* root : scene->GetRootObjects())
            if (root->Name() == name) return root;
        return nullptr;
    }
    static bool DialogShown() {
        SceneObject* dialog = FromLoading("PrivacyDialog");
        // False for a hidden dialog and for an unloaded scene alike, so a test that must tell them
        // apart also checks that the scene is there.
        return dialog && dialog->ActiveSelf();
    }
    void Accept() {
        SceneObject* dialog = FromLoading("PrivacyDialog");
        // A failed assertion here returns from Accept alone, not from the test that called it.
        ASSERT_NE(dialog, nullptr);
        dialog->GetComponent<kelvane::AcceptPrivacyPolicyButton>()->OnClick();
    }
};

TEST_F(LoadingTest, FirstLaunchHoldsAtTheDialogUntilAcceptedThenBringsUpAdverts) {
    Launch();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
    EXPECT_EQ(Saves::AppLaunches().Value(), 1);
    // The game scene is in after a frame, but the first animation (1.5 s) plays out first.
    Frames(2);
    EXPECT_NE(World::GetSceneByName("LoadingTarget"), nullptr);
    EXPECT_FALSE(DialogShown());
    // 1.6 s is 96 frames, past the 1.5 s animation, which takes 90.
    Seconds(1.6);
    ASSERT_TRUE(DialogShown());

    // However long the player waits, nothing of the adverts starts.
    Seconds(10.0);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Advertising::Instance(), nullptr);
    EXPECT_TRUE(net->Requests().empty());
    ASSERT_NE(World::GetSceneByName("LoadingFlow"), nullptr);

    Accept();
    EXPECT_EQ(Saves::PrivacyPolicy().Value(), 1);
    Frames(5);
    // Lets the network finish its work before its requests are read.
    net->WaitIdle();
    EXPECT_EQ(World::GetSceneByName("LoadingFlow"), nullptr) << "the loading scene unloads itself";
    EXPECT_NE(World::GetSceneByName("LoadingTarget"), nullptr);
    Advertising* ads = Advertising::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->Owner().ActiveInHierarchy()) << "the service object outlives its scene";

    const auto requests = net->Requests();
    // Guards the indexing up to [5] below. More requests may follow, but the first six must come
    // in this order, consent ahead of init.
    ASSERT_GE(requests.size(), 6u);
    EXPECT_EQ(requests[0].kind, AdRequestKind::SetConsent);
    EXPECT_TRUE(requests[0].flag);
    EXPECT_EQ(requests[1].kind, AdRequestKind::Init);
    EXPECT_EQ(requests[1].text, "android-key");
    EXPECT_EQ(requests[2].kind, AdRequestKind::SetAdaptersDebug);
    EXPECT_EQ(requests[3].kind, AdRequestKind::LoadBanner);
    EXPECT_EQ(requests[3].bannerPosition, engine::BannerPosition::Bottom);
    EXPECT_EQ(requests[4].kind, AdRequestKind::LoadInterstitial);
    EXPECT_EQ(requests[5].kind, AdRequestKind::ValidateIntegration);
}

TEST_F(LoadingTest, LaterLaunchesPassStraightOnWithoutTheDialog) {
    Launch();
    Seconds(1.6);
    Accept();
    Frames(5);
    ASSERT_NE(Advertising::Instance(), nullptr);

    // The saves carry over but the network is new, so the request counts below belong to the
    // second launch alone.
    RelaunchGame();
    Launch();
    EXPECT_EQ(Saves::AppLaunches().Value(), 2);
    bool everShown = false;
    // Looks before every frame, since a dialog shown only briefly would leave no trace once the
    // scene is gone. The 120 frames, 2 s, bound the wait.
    for (int i = 0; i < 120 && World::GetSceneByName("LoadingFlow"); ++i) {
        everShown = everShown || DialogShown();
        Frames(1);
    }
    EXPECT_FALSE(everShown);
    // Tells a loop that ended with the unload from one that ran out of frames.
    EXPECT_EQ(World::GetSceneByName("LoadingFlow"), nullptr);
    ASSERT_NE(Advertising::Instance(), nullptr);
    net->WaitIdle();
    EXPECT_EQ(CountRequests(AdRequestKind::SetConsent), 0) << "consent was given once, before";
    EXPECT_EQ(CountRequests(AdRequestKind::Init), 1);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadBanner), 1);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 1);
}

TEST_F(LoadingTest, AGameSceneThatFailsToLoadKeepsTheLoadingScreen) {
    engine::LogCapture log;
    ASSERT_NE(World::LoadScene("LoadingFlow"), nullptr);
    // Switched off before the first frame, so that the scene's own loader does not bring in the
    // real target beside the broken one.
    FromLoading("Loading")->SetActive(false);
    // Re-pointing the scene to load needs a fresh component: build one on a new object.
    SceneObject* loading = Build({{"name", "BrokenLoading"},
                                  {"components",
                                   {{{"type", "Loading"}, {"fields", {{"_sceneToLoad", "NoSuchScene"}}}}}}});
    ASSERT_NE(loading, nullptr);
    Seconds(3.0);
    EXPECT_TRUE(log.Contains("\"NoSuchScene\" did not load"));
    EXPECT_EQ(Advertising::Instance(), nullptr);
    EXPECT_NE(World::GetSceneByName("LoadingFlow"), nullptr);
}

struct VibrationCase {
    int apiLevel;
    int expected;
};

class LoadingVibrationTest : public LoadingTest,
                             public ::testing::WithParamInterface<VibrationCase> {};

TEST_P(LoadingVibrationTest, FirstLaunchDefaultFollowsTheApiLevelAndIsKeptLater) {
    // Has to come before Launch, because the first launch is what stores the default.
    engine::DeviceInfo::SetApiLevel(GetParam().apiLevel);
    Launch();
    EXPECT_EQ(Saves::VibrationSetting().Value(), GetParam().expected);

    // A second launch on another system version leaves the setting alone.
    RelaunchGame();
    // Crosses to the other side of the limit: a stored 1 is relaunched at 21, a stored 0 at 33. A
    // default worked out again would flip the value and fail the last check.
    engine::DeviceInfo::SetApiLevel(GetParam().expected ? 21 : 33);
    Launch();
    EXPECT_EQ(Saves::AppLaunches().Value(), 2);
    EXPECT_EQ(Saves::VibrationSetting().Value(), GetParam().expected);
}

// 25 and 26 are the two sides of the limit: the default is off up to the first and on from the
// second.
INSTANTIATE_TEST_SUITE_P(ApiLevels, LoadingVibrationTest,
                         ::testing::Values(VibrationCase{25, 0}, VibrationCase{26, 1}));

}  // namespace
