/*
 * Keeps one shared network pointer for the whole process and fills it lazily: Get makes the
 * default network when the pointer is empty, Set replaces it, and IfMade reads it as it stands.
 * Nothing here takes a lock.
 */
#include "game/ads/ad_network_provider.h"

#include <utility>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace kelvane {

namespace {

// A function-local static is built at its first use, so a call made while other statics are still
// being initialised finds a valid pointer.
std::shared_ptr<engine::IAdNetwork>& Current() {
    static std::shared_ptr<engine::IAdNetwork> network;
    return network;
}

const bool kResetsWithStatics = engine::Statics::Register([] { Current().reset(); });

std::shared_ptr<engine::IAdNetwork> MakeDefault() {
    engine::SimulatedAdSettings settings;
    const bool onVirtualTime = engine::WallClock::IsVirtual();
    settings.clock = onVirtualTime ? engine::WorkerClock::Virtual : engine::WorkerClock::Real;
    auto network = std::make_shared<engine::SimulatedAdNetwork>(settings);
    // On virtual time the network moves only when told; the frame loop tells it.
    if (onVirtualTime) network->AttachToFrameLoop();
    return network;
}

}  // namespace

std::shared_ptr<engine::IAdNetwork> AdNetworkProvider::Get() {
    (void)kResetsWithStatics;
    auto& network = Current();
    // Tested at each call, so a network dropped by a statics reset or by Set with null is replaced
    // by a new default here.
    if (!network) network = MakeDefault();
    return network;
}

std::shared_ptr<engine::IAdNetwork> AdNetworkProvider::IfMade() {
    return Current();
}

void AdNetworkProvider::Set(std::shared_ptr<engine::IAdNetwork> network) {
    Current() = std::move(network);
}

}  // namespace kelvane
