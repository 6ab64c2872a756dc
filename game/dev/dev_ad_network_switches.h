#pragma once
// DevAdNetworkSwitches: switches of the developer settings panel for how the simulated ad
// network behaves, so testers can reach every advert path on a desktop: adverts that
// never load, shows that fail, and rewards reported only after the video closed.
//
// Each switch flips one field of the network's SimulatedAdSettings at once; loads and
// shows started later follow it (an advert already loaded stays loaded). The switches
// last for the run of the app. When the game talks to another network than the simulated
// one, the labels say so and the switches do nothing.
#include <memory>
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
class SimulatedAdNetwork;
struct SimulatedAdSettings;
}  // namespace engine

namespace kelvane {

class DevAdNetworkSwitches : public engine::Component {
public:
    ENGINE_COMPONENT(DevAdNetworkSwitches)

    /// Declares _fillText, _showText and _rewardText.
    void Visit(engine::FieldVisitor& v) override;
    /// Shows the network's current settings.
    void OnEnable() override;

    /// Adverts load as usual, or never ("Ad fill: always" / "Ad fill: never").
    void FillToggleClick();
    /// Shows work, or every show fails ("Ad show: works" / "Ad show: fails").
    void ShowToggleClick();
    /// A watched video's reward comes before its close, or after it ("Reward: before
    /// close" / "Reward: after close").
    void RewardToggleClick();

    /// Puts the network's current settings on the labels.
    void Refresh();

private:
    /// The game's ad network when it is the simulated one; nullptr otherwise.
    static std::shared_ptr<engine::SimulatedAdNetwork> Network();
    /// Flips one switch of the network, then shows and logs the new state.
    void Flip(bool engine::SimulatedAdSettings::*field,
              std::string (*describe)(const engine::SimulatedAdSettings&));

    engine::Ref<engine::Label> _fillText;
    engine::Ref<engine::Label> _showText;
    engine::Ref<engine::Label> _rewardText;
};

}  // namespace kelvane
