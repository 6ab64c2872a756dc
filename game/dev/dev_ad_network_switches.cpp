/*
 * Development switches for the simulated ad network, with three labels showing its state. Each
 * toggle passes one flag and its text function to Flip(), which changes the network's settings,
 * refreshes the labels and logs the new state. The network is looked up again on every use, so
 * nothing here holds on to it.
 */
#include "game/dev/dev_ad_network_switches.h"

#include <string>
#include <utility>

#include "engine/ads/simulated_ad_network.h"
#include "engine/content/persistent_event.h"
#include "engine/ui/label.h"
#include "game/ads/ad_network_provider.h"
#include "game/foundation/dev_logger.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevAdNetworkSwitches);
ENGINE_REGISTER_METHOD(DevAdNetworkSwitches, FillToggleClick);
ENGINE_REGISTER_METHOD(DevAdNetworkSwitches, ShowToggleClick);
ENGINE_REGISTER_METHOD(DevAdNetworkSwitches, RewardToggleClick);

namespace {

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

std::string FillText(const engine::SimulatedAdSettings& s) {
    return s.neverFill ? "Ad fill: never" : "Ad fill: always";
}
std::string ShowText(const engine::SimulatedAdSettings& s) {
    return s.failToShow ? "Ad show: fails" : "Ad show: works";
}
std::string RewardText(const engine::SimulatedAdSettings& s) {
    return s.rewardAfterClose ? "Reward: after close" : "Reward: before close";
}

}  // namespace

void DevAdNetworkSwitches::Visit(engine::FieldVisitor& v) {
    v.Field("_fillText", _fillText);
    v.Field("_showText", _showText);
    v.Field("_rewardText", _rewardText);
}

void DevAdNetworkSwitches::OnEnable() { Refresh(); }

// The cast yields an empty pointer when the provider's network is of another kind or there is
// none; callers read that as not simulated.
std::shared_ptr<engine::SimulatedAdNetwork> DevAdNetworkSwitches::Network() {
    return std::dynamic_pointer_cast<engine::SimulatedAdNetwork>(AdNetworkProvider::Get());
}

void DevAdNetworkSwitches::Refresh() {
    const auto network = Network();
    if (!network) {
        // The first label carries the message and the other two are blanked, so no state of an
        // earlier network stays visible.
        SetText(_fillText, "Ad network: not simulated");
        SetText(_showText, "");
        SetText(_rewardText, "");
        return;
    }
    const engine::SimulatedAdSettings s = network->Settings();
    SetText(_fillText, FillText(s));
    SetText(_showText, ShowText(s));
    SetText(_rewardText, RewardText(s));
}

void DevAdNetworkSwitches::FillToggleClick() { Flip(&engine::SimulatedAdSettings::neverFill, FillText); }

void DevAdNetworkSwitches::ShowToggleClick() { Flip(&engine::SimulatedAdSettings::failToShow, ShowText); }

void DevAdNetworkSwitches::RewardToggleClick() {
    Flip(&engine::SimulatedAdSettings::rewardAfterClose, RewardText);
}

// The member pointer picks the flag, so one body serves the three toggles. With neverFill false, a
// click on the fill toggle stores true and logs "Ad fill: never".
void DevAdNetworkSwitches::Flip(bool engine::SimulatedAdSettings::*field,
                                std::string (*describe)(const engine::SimulatedAdSettings&)) {
    const auto network = Network();
    if (!network) return;
    engine::SimulatedAdSettings s = network->Settings();
    s.*field = !(s.*field);
    // The flag was changed in a local copy, so it must be written back before Refresh(), which
    // reads the settings from the network again.
    network->SetSettings(s);
    Refresh();
    DevLogger::Log(describe(s));
}

}  // namespace kelvane
