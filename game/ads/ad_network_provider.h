#pragma once
// AdNetworkProvider: the one ad network the game talks to.
//
// Unless one is set, the first Get() makes a SimulatedAdNetwork: on the virtual clock and
// synced with every frame when engine::WallClock is virtual (headless runs, tests), on
// the real clock otherwise. Main thread only. A statics reset forgets the network.
#include <memory>

#include "engine/ads/ad_network.h"

namespace kelvane {

class AdNetworkProvider {
public:
    /// The game's ad network; made on first use when none was set. Never null.
    static std::shared_ptr<engine::IAdNetwork> Get();
    /// The network already made or set, without making one; null before that.
    static std::shared_ptr<engine::IAdNetwork> IfMade();
    /// Replaces the network for later Get() calls; null goes back to the default one.
    /// A service already started keeps talking to the network it started with.
    static void Set(std::shared_ptr<engine::IAdNetwork> network);
};

}  // namespace kelvane
