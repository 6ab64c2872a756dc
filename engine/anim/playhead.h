#pragma once
// WalkPlayhead: which events and cycle ends a playhead passes in one step.
#include <algorithm>
#include <cmath>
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
