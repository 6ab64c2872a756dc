#pragma once
// CoinVibrationCooldownHelper: keeps coin pickups from vibrating more often than once per
// GameConstants::SoftMoneyVibrationCooldown seconds of game time.

namespace kelvane {

class CoinVibrationCooldownHelper {
public:
    /// Plays a medium impact and returns true unless the cooldown still runs or vibration
    /// is off (then false, and the cooldown is not started).
    static bool TryVibrate();

private:
    /// Earliest game time (s) of the next coin vibration; kept for the whole run (a statics
    /// reset, as at a relaunch, starts it again with the game clock).
    static inline double _timeAllowed = 0.0;
};

}  // namespace kelvane
