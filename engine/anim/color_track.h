#pragma once
// ColorTrack: a colour over time, from colour keys.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class FieldVisitor;

/// One colour at one time (seconds).
struct ColorKey {
    float time = 0.0f;
    Color value;

    void Visit(FieldVisitor& v);
};

/// Colour keys in time order, blended linearly per channel (or held when stepped).
/// Outside the keys the end colours hold. An empty track evaluates to white.
struct ColorTrack {
    std::vector<ColorKey> keys;
    bool stepped = false;  ///< hold each key's colour until the next key

    /// Loading sorts the keys by time.
    void Visit(FieldVisitor& v);
    /// The colour at time t (seconds).
    Color Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
    /// Time of the last key; 0 when empty.
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    /// Restores time order after keys were edited directly.
    void SortKeys();
};

}  // namespace engine
