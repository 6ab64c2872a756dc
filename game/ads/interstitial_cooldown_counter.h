#pragma once
// InterstitialCooldownCounter: a label that counts down the time until the next
// interstitial is allowed (Advertising::TimeNextInterstitialAllowed, wall clock).
//
// While enabled it refreshes every `_updateEvery` seconds of game time: the remaining
// seconds as "05.5" (at least two integer digits, one decimal, rounded) in
// `_colorRestricted`, or "00" in `_colorAllowed` once the cooldown is over.
#include <string>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class InterstitialCooldownCounter : public engine::Component {
public:
    ENGINE_COMPONENT(InterstitialCooldownCounter)

    void Visit(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The label text for the remaining seconds: "00" at 0 or less, else "%04.1f" in the
    /// current C locale's decimal separator ("05.5", "125.0").
    static std::string FormatRemaining(double seconds);

private:
    engine::Routine Count();
    void Show();

    engine::RoutineHandle _counterRoutine = 0;
    engine::Ref<engine::Label> _textCounter;
    float _updateEvery = 0.1f;
    engine::Color _colorAllowed = engine::Color::White();
    engine::Color _colorRestricted{1.0f, 0.4f, 0.4f, 1.0f};
};

}  // namespace kelvane
