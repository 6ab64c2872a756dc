#pragma once
// PoseTrack: keyed local placements of one object (recorded paths, authored poses).
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class FieldVisitor;
class Transform;

/// A local placement at a time (seconds); rotation in degrees about z.
struct PoseKey {
    float time = 0.0f;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};

    void Visit(FieldVisitor& v);
};

/// Keys of the local placement of the object at `path` below the animated root ("" is
/// the root itself). Between keys the placement is blended linearly (angles as written,
/// so 0 to 720 spins twice), or held when stepped; outside the keys the end poses hold.
struct PoseTrack {
    std::string path;
    std::vector<PoseKey> keys;
    bool stepped = false;
    bool writePosition = true;  ///< applies the keyed position
    bool writeRotation = true;  ///< applies the keyed rotation
    bool writeScale = true;     ///< applies the keyed scale

    /// Loading sorts the keys by time.
    void Visit(FieldVisitor& v);
    /// The pose at time t; a default pose when there are no keys.
    PoseKey Sample(float t) const;
    /// Writes the pose at time t into the transform's local placement (the parts enabled).
    void Apply(Transform& target, float t) const;
    /// Time of the last key; 0 when empty.
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// Restores time order after keys were edited directly.
    void SortKeys();
};

}  // namespace engine
