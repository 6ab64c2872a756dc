/*
 * Keeps a label in step with the interstitial cooldown through a routine that lives from enable to
 * disable. Each pass works out the remaining time afresh from the ad service's allowed time and
 * the wall clock, so no countdown is stored and a late pass adds no error.
 */
#include "game/ads/interstitial_cooldown_counter.h"

#include <cstdio>

#include "engine/content/field_visitor.h"
#include "engine/core/time.h"
#include "engine/ui/label.h"
#include "game/ads/advertising.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(InterstitialCooldownCounter);

void InterstitialCooldownCounter::Visit(engine::FieldVisitor& v) {
    v.Field("_textCounter", _textCounter);
    v.Field("_updateEvery", _updateEvery);
    v.Field("_colorAllowed", _colorAllowed);
    v.Field("_colorRestricted", _colorRestricted);
}

void InterstitialCooldownCounter::OnEnable() {
    // Without this, a second enable with no disable between would leave two routines refreshing
    // the label.
    if (_counterRoutine) StopRoutine(_counterRoutine);
    _counterRoutine = StartRoutine(Count());
}

void InterstitialCooldownCounter::OnDisable() {
    StopRoutine(_counterRoutine);
    _counterRoutine = 0;
}

std::string InterstitialCooldownCounter::FormatRemaining(double seconds) {
    if (seconds <= 0.0) return "00";
    char text[32];
    // The width of 4 includes the decimal point; 0.04 prints "00.0", still in the restricted
    // colour.
    std::snprintf(text, sizeof text, "%04.1f", seconds);
    return text;
}

void InterstitialCooldownCounter::Show() {
    engine::Label* label = _textCounter.Get();
    if (!label) return;
    const double remaining =
        Advertising::TimeNextInterstitialAllowed() - engine::WallClock::Seconds();
    label->SetText(FormatRemaining(remaining));
    label->SetColor(remaining > 0.0 ? _colorRestricted : _colorAllowed);
}

engine::Routine InterstitialCooldownCounter::Count() {
    for (;;) {
        Show();
        co_await engine::WaitSeconds{_updateEvery};
    }
}

}  // namespace kelvane
