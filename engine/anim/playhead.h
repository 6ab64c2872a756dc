#pragma once
// WalkPlayhead: which events and cycle ends a playhead passes in one step.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/animation_event.h"

namespace engine {

/// The time into the current cycle of a looping span: std::fmod(t, length) bit for bit, for
/// t >= 0 seconds and length > 0 seconds, at a fraction of its cost. The remainder
/// t - q * length is representable, so one fused multiply-add gives it unrounded once q is
/// the whole number of cycles (the rounded quotient can leave q one off).
inline double CycleTime(double t, double length) {
    if (!(t >= 0.0 && t < length * 4.0e15)) return std::fmod(t, length);
    const double q = std::floor(t / length);
    const double r = std::fma(-q, length, t);
    if (r < 0.0) return std::fma(-(q - 1.0), length, t);
    if (r >= length) return std::fma(-(q + 1.0), length, t);
    return r;
}

/// The start of the cycle a looping playhead was last found in (see CycleTime below), kept
/// so that later times in the same cycle take two subtractions.
struct CycleGuess {
    double length = 0.0;  ///< seconds of the span it was found for; 0: none yet
    double start = 0.0;   ///< whole cycles × length, rounded
    double error = 0.0;   ///< whole cycles × length - start, exactly
    /// The times t for which t - start is exact: [start / 2, 2 × start] (Sterbenz), or every
    /// positive one for a start of 0.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();  ///< none while no cycle is known
};

/// CycleTime(t, length), remembering the cycle found in the guess (see below). Apart: it
/// runs once a cycle, the guess every step.
[[gnu::noinline]] inline double CycleTimeAnew(double t, double length, CycleGuess& guess) {
    guess.length = 0.0;
    guess.low = std::numeric_limits<double>::infinity();
    guess.high = -std::numeric_limits<double>::infinity();
    // Beyond this the cycles are not counted (the product's error may not be representable,
    // or fmod answers).
    if (!(t >= 0.0 && t < length * 4.0e15 && length >= 0x1p-900)) return CycleTime(t, length);
    double q = std::floor(t / length);
    double r = std::fma(-q, length, t);
    if (r < 0.0) {
        q -= 1.0;
        r = std::fma(-q, length, t);
    } else if (r >= length) {
        q += 1.0;
        r = std::fma(-q, length, t);
    }
    guess.length = length;
    guess.start = q * length;
    guess.error = std::fma(q, length, -guess.start);
    // A start of 0 leaves t itself; t = -0 is left out, as CycleTime gives +0 for it.
    guess.low = q > 0.0 ? guess.start * 0.5 : std::numeric_limits<double>::denorm_min();
    guess.high = q > 0.0 ? guess.start * 2.0 : std::numeric_limits<double>::infinity();
    return r;
}

/// CycleTime(t, length) that first tries the cycle of the last call and remembers the one
/// it lands in. Bit for bit the same: for a whole number of cycles q, t - start is exact for
/// t in [low, high], so (t - start) - error is t - q × length rounded once, which falls in
/// [0, length) only for the right q (rounding keeps it below 0 or at least length
/// otherwise) and is then exact.
inline double CycleTime(double t, double length, CycleGuess& guess) {
    if (length == guess.length && t >= guess.low && t <= guess.high) {
        const double r = (t - guess.start) - guess.error;
        if (r >= 0.0 && r < length) return r;
    }
    return CycleTimeAnew(t, length, guess);
}

/// CycleTime(t, length, guess) for a guess given no other length since it was made (a
/// looping state's own): the length is not compared, as no other one filled the bounds.
inline double CycleTimeOfLength(double t, double length, CycleGuess& guess) {
    if (t >= guess.low && t <= guess.high) {
        const double r = (t - guess.start) - guess.error;
        if (r >= 0.0 && r < length) return r;
    }
    return CycleTimeAnew(t, length, guess);
}

/// At most this many whole cycles are walked in one step; older ones of a huge step are
/// skipped so a tiny looping span cannot stall a frame.
inline constexpr int kMaxCyclesPerStep = 16;

/// Walks a playhead from `from` to `to` seconds (from <= to, both counted from the start of
/// playback) over a span of `length` seconds, looping or not.
/// - An event at time t fires when the playhead moves from at or before t to past t; an
///   event at the very end fires when the playhead reaches the end. So each event fires
///   once per cycle, events at 0 on the first step that moves.
/// - onCycleEnd() runs at each end of a cycle: once for a non-looping span (when the
///   playhead reaches its length), once per completed cycle for a looping one. A span of
///   no length ends once, on the first step that moves.
/// onEvent(const AnimationEvent&) and onCycleEnd() return false to stop the walk at once
/// (the caller's playback was replaced). Returns false when stopped.
template <typename OnEvent, typename OnCycleEnd>
bool WalkPlayhead(double from, double to, double length, bool loop,
                  const std::vector<AnimationEvent>& events, OnEvent&& onEvent,
                  OnCycleEnd&& onCycleEnd) {
    if (!(to > from)) return true;
    auto fire = [&](double lo, double hi, bool closed) {
        for (const AnimationEvent& e : events) {
            double t = e.time;
            if (t < lo) continue;
            if (closed ? t > hi : t >= hi) continue;
            if (!onEvent(e)) return false;
        }
        return true;
    };
    if (length <= 0.0) {
        if (from > 0.0) return true;
        if (!fire(-1e300, 0.0, true)) return false;
        return onCycleEnd();
    }
    if (!loop) {
        if (from >= length) return true;
        if (to < length) return fire(from, to, false);
        // Events authored past the end fire with the end rather than never.
        if (!fire(from, 1e300, true)) return false;
        return onCycleEnd();
    }
    double c0 = std::floor(from / length);
    double c1 = std::floor(to / length);
    if (c1 - c0 > kMaxCyclesPerStep) {
        c0 = c1 - kMaxCyclesPerStep;
        from = c0 * length;
    }
    for (double k = c0; k <= c1; k += 1.0) {
        double base = k * length;
        double lo = std::max(0.0, (k == c0 ? from : base) - base);
        if (k < c1) {
            if (!fire(lo, length, true)) return false;
            if (!onCycleEnd()) return false;
        } else {
            if (!fire(lo, to - base, false)) return false;
        }
    }
    return true;
}

}  // namespace engine
