/*
 * Draws pseudo-random numbers from 64-bit states that SplitMix advances and scrambles. Random
 * shares one global state among its callers, while each SeededRandom owns its state, so draws from
 * one do not disturb the other.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
// SplitMix64: tiny, fast, and one output per step, which the seeded draws rely on.
std::uint64_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t g_shared = 0x853C49E6748FEA9Bull;
}  // namespace

float Random::Value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(SplitMix(g_shared) >> 40) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first so the subtraction cannot overflow int. For Range(3, 7) the span is 4,
    // remainders run from 0 to 3 and results from 3 to 6.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                    minInclusive);
    return minInclusive + static_cast<int>(SplitMix(g_shared) % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::InitState(std::uint32_t seed) { g_shared = 0x853C49E6748FEA9Bull ^ seed; }

// The cast through uint32 avoids sign extension: seed -1 becomes 4294967295 before the multiply.
SeededRandom::SeededRandom(int seed)
    : _state(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x2545F4914F6CDD1Dull) {}

std::uint64_t SeededRandom::Step() { return SplitMix(_state); }

int SeededRandom::Next() { return static_cast<int>(Step() >> 33); }

int SeededRandom::Next(int minInclusive, int maxExclusive) {
    // Steps before the range check, so an empty range still uses one step, unlike Random::Range.
    std::uint64_t r = Step();
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                    minInclusive);
    return minInclusive + static_cast<int>(r % span);
}

// Keeps 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53.
double SeededRandom::NextDouble() { return static_cast<double>(Step() >> 11) * 0x1.0p-53; }

}  // namespace engine
