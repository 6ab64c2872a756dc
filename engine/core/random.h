#pragma once
// The shared random generator and a seeded generator with exactly one step per call.
#include <cstdint>

namespace engine {

/// The engine's shared generator. Anyone may reseed it.
class Random {
public:
    /// A float in [0, 1], both ends included.
    static float Value();
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static void InitState(std::uint32_t seed);
};

/// A generator created from an int seed; the same seed gives the same sequence. Next()
/// and Next(a, b) each take exactly one step.
class SeededRandom {
public:
    explicit SeededRandom(int seed);
    /// A non-negative int.
    int Next();
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    /// A double in [0, 1).
    double NextDouble();

private:
    std::uint64_t Step();
    std::uint64_t _state;
};

}  // namespace engine
