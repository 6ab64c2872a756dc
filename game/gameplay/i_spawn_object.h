#pragma once
// ISpawnObject: anything an ObjectSpawner puts on a board.

namespace kelvane {

class ISpawnObject {
public:
    virtual ~ISpawnObject() = default;
    /// An overridable hook run by whoever prepares the spawned object.
    virtual void Init() = 0;
};

}  // namespace kelvane
