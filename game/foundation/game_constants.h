#pragma once
// The game's tuning constants.

namespace kelvane {

struct GameConstants {
    /// Stages in one level; the key stage is drawn from 0 to StagesPerLevel - 1.
    static constexpr int StagesPerLevel = 1;
    /// Keys that open the chest room; no key spawns once the profile lists this many levels.
    static constexpr int KeysMax = 3;
    /// A positive multiple of this level index is a bonus level.
    static constexpr int LevelsPerBonusLevel = 15;
    /// Soft currency at the first run.
    static constexpr int SoftMoneyStart = 0;
    /// Soft currency per coin collected in a won level.
    static constexpr int SoftMoneyPerCoin = 5;
    /// Soft currency for one watched video of the currency button.
    static constexpr int SoftMoneyFromVideo = 500;
    /// Seconds after the ball's release before the skip button shows.
    static constexpr float SkipBtnShowTime = 5.0f;
    /// Seconds between the end of the basket's effect and the win event.
    static constexpr float DelayAfterWin = 1.4f;
    /// Levels (inclusive) that run the first tutorial part.
    static constexpr int TutorialPart1LevelFrom = 0;
    static constexpr int TutorialPart1LevelTo = 2;
    /// Seconds before the second tutorial part starts.
    static constexpr float WaitForTutorPart2Secs = 2.0f;
    /// Least seconds between two coin vibrations.
    static constexpr float SoftMoneyVibrationCooldown = 0.1f;
    /// Probability that a level's key stage shows a key.
    static constexpr float KeyChance = 0.6f;
    /// Object tags of keys and coins.
    static constexpr const char* KeyTag = "Key";
    static constexpr const char* CoinTag = "Coin";
};

}  // namespace kelvane
