#include "game/gameplay/coin_vibration_cooldown_helper.h"

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/platform/haptics.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"

namespace kelvane {

bool CoinVibrationCooldownHelper::TryVibrate() {
    // The game clock starts again from 0 on a relaunch, and so must the cooldown.
    [[maybe_unused]] static const bool registered = engine::Statics::Register([] { _timeAllowed = 0.0; });
    const double now = engine::Time::GetTime();
    if (now < _timeAllowed) return false;
    if (Saves::VibrationSetting().Value() < 1) return false;
    _timeAllowed = now + GameConstants::SoftMoneyVibrationCooldown;
    engine::Haptics::Play(engine::EHapticPattern::MediumImpact);
    return true;
}

}  // namespace kelvane
