#pragma once
// ITeleportDelayed: the exit end of a delayed teleport.

namespace kelvane {

class IBallObject;

class ITeleportDelayed {
public:
    virtual ~ITeleportDelayed() = default;
    /// Takes a ball that fell through the linked entrance: holds it at the exit for a while,
    /// then sends it out of the exit hole.
    virtual void Teleport(IBallObject& ballObject) = 0;
};

}  // namespace kelvane
