// The buttons over the ad service: interstitial on click, the cooldown label, and coins
// for a watched video.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ads/interstitial_button.h"
#include "game/ads/interstitial_cooldown_counter.h"
#include "game/ads/video_for_currency_button.h"
#include "game/foundation/dev_mode.h"
#include "game/foundation/saves.h"
#include "tests/game/screens/game_screens_fixture.h"

using engine::AdRequestKind;
using engine::Color;
using kelvane::Advertising;
using kelvane::InterstitialCooldownCounter;
using kelvane::Saves;

namespace {

// Clicks travel from the engine button through the game's button component to the ad service and
// on to the simulated network, whose list of requests the tests read. The network works on its own
// thread, so WaitIdle comes between a click and the count that checks it.
class AdButtonsTest : public game_screens_testing::ScreensTest {
protected:
    engine::Button* MakeInterstitialButton() {
        engine::SceneObject* obj =
            Build({{"name", "Next"},
                   {"components",
                    {{{"type", "Button"}}, {{"type", "InterstitialButton"}, {"fields", {{"button", "."}}}}}}});
        return obj ? obj->GetComponent<engine::Button>() : nullptr;
    }
    /// Runs frames until the network has an interstitial loaded.
    void WaitForInterstitial() {
        // Gives up after 600 frames, so a network that never loads fails the check below instead
        // of hanging the run. A failed ASSERT leaves only this helper; the calling test carries
        // on.
        for (int i = 0; i < 600 && !net->IsInterstitialReady(); ++i) Frames(1);
        ASSERT_TRUE(net->IsInterstitialReady());
    }
};

TEST_F(AdButtonsTest, FirstInterstitialRequestAfterStartShowsNothingAndAsksForALoad) {
    Advertising* ads = StartService(30);
    ASSERT_NE(ads, nullptr);
    engine::Button* button = MakeInterstitialButton();
    ASSERT_NE(button, nullptr);
    ads->LoadInterstitial();
    WaitForInterstitial();
    // Forgets the load asked for above, so the one LoadInterstitial counted below comes from the
    // refused click.
    net->ClearRequests();

    // Loaded, but the first cooldown after start is still running.
    button->Press();
    net->WaitIdle();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 0);
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial), 1);
    EXPECT_FALSE(net->Presentation().interstitialShowing);

    // Past the cooldown the same click shows it; its close starts the cooldown over.
    Seconds(30.5);
    button->Press();
    net->WaitIdle();
    EXPECT_EQ(CountRequests(AdRequestKind::ShowInterstitial), 1);
    EXPECT_TRUE(net->Presentation().interstitialShowing);
    net->PressClose();
    Drain();
    const double closedAt = engine::WallClock::Seconds();
    // Drain has let the service handle the close, so the next allowed time is the close plus the
    // full 30 s; 0.1 covers the time that passed before the clock was read.
    EXPECT_NEAR(Advertising::TimeNextInterstitialAllowed(), closedAt + 30.0, 0.1);
}

TEST_F(AdButtonsTest, InterstitialClickFollowsTheDeveloperSwitchOnlyInDeveloperBuilds) {
    StartService(0);
    engine::Button* button = MakeInterstitialButton();
    Saves::AdvertisingDisabled().SetValue(1);
    net->ClearRequests();
    button->Press();
    net->WaitIdle();
    // A click may end in a load or a show, depending on whether an interstitial is ready, so both
    // are added up. With the switch set, that makes 0 in a developer build and 1 in others, where
    // the switch is ignored.
    const int reached = CountRequests(AdRequestKind::LoadInterstitial) +
                        CountRequests(AdRequestKind::ShowInterstitial);
    EXPECT_EQ(reached, kelvane::DevMode::On ? 0 : 1);

    Saves::AdvertisingDisabled().SetValue(0);
    button->Press();
    net->WaitIdle();
    EXPECT_EQ(CountRequests(AdRequestKind::LoadInterstitial) + CountRequests(AdRequestKind::ShowInterstitial),
              reached + 1);
}

// StartService is left out on purpose: the click finds no service, and not even a load may reach
// the network.
TEST_F(AdButtonsTest, InterstitialClickBeforeTheServiceRunsDoesNothing) {
    engine::Button* button = MakeInterstitialButton();
    button->Press();
    Frames(1);
    net->WaitIdle();
    EXPECT_TRUE(net->Requests().empty());
}

TEST(InterstitialCooldownFormat, TwoIntegerDigitsOneDecimalOrZeroZero) {
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(5.46), "05.5");
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(125.0), "125.0");
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(9.96), "10.0");
    // A positive remainder keeps its decimal even when it rounds to nothing, so 0.04 gives "00.0";
    // zero and below take the short form "00".
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(0.04), "00.0");
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(0.0), "00");
    EXPECT_EQ(InterstitialCooldownCounter::FormatRemaining(-3.0), "00");
}

TEST_F(AdButtonsTest, CooldownLabelCountsDownToTheAllowedColour) {
    const Color allowed{0, 1, 0, 1}, restricted{1, 0, 0, 1};
    auto* counter = Build({{"name", "Cooldown"},
                           {"components",
                            {{{"type", "Label"}},
                             {{"type", "InterstitialCooldownCounter"},
                              {"fields",
                               {{"_textCounter", "."},
                                {"_updateEvery", 0.5},
                                {"_colorAllowed", "#00ff00"},
                                {"_colorRestricted", "#ff0000"}}}}}}});
    ASSERT_NE(counter, nullptr);
    auto* label = counter->GetComponent<engine::Label>();
    EXPECT_EQ(label->Text(), "00") << "no service yet: nothing to wait for";
    EXPECT_EQ(label->GetColor(), allowed);

    StartService(10);
    // Passes one 0.5 s refresh, so the label has seen the running cooldown before the loop reads
    // it.
    Seconds(0.55);
    // The label is at most one refresh behind the cooldown.
    for (int step = 0; step < 8; ++step) {
        Seconds(0.3);
        const double remaining =
            Advertising::TimeNextInterstitialAllowed() - engine::WallClock::Seconds();
        // The loop ends about 0.55 + 8 x 0.3 = 2.95 s into the 10 s cooldown, so the text keeps
        // its four-character form, such as "07.1".
        ASSERT_EQ(label->Text().size(), 4u) << label->Text();
        const double shown = std::stod(label->Text());
        // Rounding to one decimal shifts the value by up to 0.05, hence the 0.06 slack. The upper
        // bound adds 0.5 because a text one refresh old shows too much time.
        EXPECT_GE(shown, remaining - 0.06);
        EXPECT_LE(shown, remaining + 0.5 + 0.06);
        EXPECT_EQ(label->GetColor(), restricted);
    }
    const std::string before = label->Text();
    counter->SetActive(false);
    // Brings the total to about 12 s, so the 10 s cooldown runs out while the label is hidden.
    Seconds(9.0);
    EXPECT_EQ(label->Text(), before) << "a hidden label does not refresh";
    counter->SetActive(true);
    // No frame runs after SetActive, so the refresh has to happen on activation itself.
    EXPECT_EQ(label->Text(), "00");
    EXPECT_EQ(label->GetColor(), allowed);
}

// One way a video can go, with the coins expected from a single click.
struct VideoCase {
    const char* name;
    bool closeEarly;
    // When false, the click comes without waiting for a video to load, and no coins may be added.
    bool available;
    int coins;
};

class VideoForCurrencyTest : public AdButtonsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoForCurrencyTest, AddsFiveHundredOncePerWatchedVideo) {
    const VideoCase& c = GetParam();
    auto* obj = Build({{"name", "Coins"},
                       {"components",
                        {{{"type", "Label"}},
                         {{"type", "VideoForCurrencyButton"}, {"fields", {{"_text", "."}}}}}}});
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetComponent<engine::Label>()->Text(), "+500");
    auto* button = obj->GetComponent<kelvane::VideoForCurrencyButton>();
    Saves::SoftCurrency().SetValue(20);
    StartService();
    if (c.available) WaitForVideo();

    button->OnClicked();
    Seconds(1.0);
    if (c.closeEarly) net->PressClose();
    // Long enough for a video left alone to play to its end and be rewarded.
    Seconds(6.0);
    Drain();
    EXPECT_EQ(Saves::SoftCurrency().Value(), 20 + c.coins);

    // The coins come even when the button is gone before the video closes.
    if (c.available && !c.closeEarly) {
        // The first video is used up, so another has to load. The object is destroyed right after
        // the click, and the balance must still go from 520 to 1020.
        WaitForVideo();
        button->OnClicked();
        engine::SceneObject::Destroy(obj);
        Seconds(6.0);
        Drain();
        EXPECT_EQ(Saves::SoftCurrency().Value(), 20 + 2 * c.coins);
    }
}

INSTANTIATE_TEST_SUITE_P(Videos, VideoForCurrencyTest,
                         ::testing::Values(VideoCase{"Watched", false, true, 500},
                                           VideoCase{"ClosedEarly", true, true, 0},
                                           VideoCase{"NoneAvailable", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
