/*
 * Checks that coin vibrations are held back by a short cooldown shared by all callers, that the
 * vibration setting turns them off, and that the cooldown does not outlive a reset of the game
 * clock.
 */
#include "game/gameplay/coin_vibration_cooldown_helper.h"

#include <gtest/gtest.h>

#include "engine/platform/haptics.h"
#include "game/foundation/saves.h"
#include "pieces_fixture.h"

using engine::EHapticPattern;
using kelvane::CoinVibrationCooldownHelper;
using kelvane::Saves;
using pieces_test::PiecesTest;

namespace {

using CoinVibrationTest = PiecesTest;

TEST_F(CoinVibrationTest, TwoCoinsWithinTheCooldownVibrateOnce) {
    Saves::VibrationSetting().SetValue(1);
    Frames(10);
    EXPECT_TRUE(CoinVibrationCooldownHelper::TryVibrate());
    EXPECT_FALSE(CoinVibrationCooldownHelper::TryVibrate());  // same frame
    // Frames last 1/64 s, so six of them are 0.094 s and the seventh makes 0.109 s. The cooldown
    // must end between the two.
    Frames(6);                                                 // 0.094 s later
    EXPECT_FALSE(CoinVibrationCooldownHelper::TryVibrate());
    Frames(1);  // 0.109 s
    EXPECT_TRUE(CoinVibrationCooldownHelper::TryVibrate());
    EXPECT_EQ(haptics->Count(EHapticPattern::MediumImpact), 2);
    EXPECT_EQ(haptics->Played().size(), 2u);
}

TEST_F(CoinVibrationTest, WithVibrationOffNothingPlaysAndNoCooldownStarts) {
    Saves::VibrationSetting().SetValue(0);
    Frames(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(CoinVibrationCooldownHelper::TryVibrate());
        Frames(10);
    }
    EXPECT_TRUE(haptics->Played().empty());
    Saves::VibrationSetting().SetValue(1);
    EXPECT_TRUE(CoinVibrationCooldownHelper::TryVibrate());
}

TEST_F(CoinVibrationTest, ARestartedGameClockStartsWithoutACooldown) {
    Saves::VibrationSetting().SetValue(1);
    Frames(640);  // 10 s
    EXPECT_TRUE(CoinVibrationCooldownHelper::TryVibrate());
    // A relaunch in the same process: the clocks and static state start again.
    Clean();
    Saves::VibrationSetting().SetValue(1);
    // The new clock is barely past zero. Had the last vibration time of about 10 s survived the
    // reset, it would lie in the future and block this attempt.
    Frames(2);
    EXPECT_TRUE(CoinVibrationCooldownHelper::TryVibrate());
}

}  // namespace
