#pragma once
// LevelCompleteReward: the kind of reward a win screen offers.
namespace kelvane {

/// Stored as its int value.
enum class LevelCompleteReward {
    /// The player holds GameConstants::KeysMax keys or more: the chest room.
    ChestRoom = 0,
    /// Otherwise, when the coming level is not a bonus level: a gift.
    Gift = 1,
    /// Fewer keys, and the coming level is a bonus level: the bonus level.
    BonusLevel = 2,
};

}  // namespace kelvane
