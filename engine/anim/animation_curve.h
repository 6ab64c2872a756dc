#pragma once
// AnimationCurve: a float over time, from keyframes with tangents.
#include <vector>

namespace engine {

class FieldVisitor;

/// How the segment that leaves a key is drawn (stored as its int value in content).
enum class EInterpolation {
    Hermite = 0,   ///< cubic through both keys with the keys' tangents
    Linear = 1,    ///< straight line to the next key
    Constant = 2,  ///< holds this key's value until the next key
};

/// What a curve does outside its first and last key (stored as its int value).
enum class EWrapMode {
    Clamp = 0,     ///< keeps the end value
    Loop = 1,      ///< repeats the keyed span
    PingPong = 2,  ///< repeats the keyed span forwards and backwards
};

/// One key of a curve. Tangents are slopes in value units per second.
struct Keyframe {
    float time = 0.0f;        ///< seconds
    float value = 0.0f;
    float inTangent = 0.0f;   ///< slope arriving at the key
    float outTangent = 0.0f;  ///< slope leaving the key
    EInterpolation interpolation = EInterpolation::Hermite;  ///< of the segment after the key

    void Visit(FieldVisitor& v);
};

/// A curve of keys kept in time order. An empty curve evaluates to 0.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    EWrapMode preWrapMode = EWrapMode::Clamp;   ///< before the first key
    EWrapMode postWrapMode = EWrapMode::Clamp;  ///< after the last key

    /// Loading sorts the keys by time, so authored keys may come in any order.
    void Visit(FieldVisitor& v);

    /// The value at time t (seconds).
    float Evaluate(float t) const {
        // Two keys and a time between them (most curves, most of the time): the span is
        // known without the checks and the search of the rest, which would find the same one.
        if (keys.size() == 2 && t > keys[0].time && t < keys[1].time)
            return Between(keys[0], keys[1], t);
        return EvaluateAny(t);
    }
    bool Empty() const { return keys.empty(); }
    /// Time of the first key; 0 when empty.
    float StartTime() const;
    /// Time of the last key; 0 when empty.
    float EndTime() const;
    /// Inserts a key in time order; a key already at that time is replaced.
    void AddKey(const Keyframe& key);
    /// Inserts a key with flat tangents.
    void AddKey(float time, float value);
    /// Restores time order after keys were edited directly (stable for equal times).
    void SortKeys();

    /// A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-shaped ease from (t0, v0) to (t1, v1): flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// A constant value over [t0, t1].
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    /// Evaluate for any number of keys and any time.
    float EvaluateAny(float t) const;
    /// The value at t in the span from k0 to k1 (k0.time <= t <= k1.time).
    static float Between(const Keyframe& k0, const Keyframe& k1, float t) {
        float dt = k1.time - k0.time;
        if (dt <= 0.0f) return k1.value;
        float s = (t - k0.time) / dt;
        switch (k0.interpolation) {
            case EInterpolation::Constant:
                return k0.value;
            case EInterpolation::Linear:
                return k0.value + (k1.value - k0.value) * s;
            case EInterpolation::Hermite:
            default: {
                float s2 = s * s, s3 = s2 * s;
                float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
                float h10 = s3 - 2.0f * s2 + s;
                float h01 = -2.0f * s3 + 3.0f * s2;
                float h11 = s3 - s2;
                return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value +
                       h11 * dt * k1.inTangent;
            }
        }
    }
};

}  // namespace engine
