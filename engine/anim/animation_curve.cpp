/*
 * Evaluates keyframe curves and builds the common shapes. Evaluation relies on the keys being in
 * time order: loading sorts them and AddKey inserts in place, but code that edits the keys
 * directly must call SortKeys. A time outside the keys is first wrapped or clamped, then the two
 * keys around it go to Between.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"

namespace engine {

void Keyframe::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
    v.Field("interpolation", interpolation);
}

void AnimationCurve::Visit(FieldVisitor& v) {
    v.Field("keys", keys);
    v.Field("preWrapMode", preWrapMode);
    v.Field("postWrapMode", postWrapMode);
    if (v.GetMode() == FieldVisitor::Mode::Load) SortKeys();
}

float AnimationCurve::StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }

float AnimationCurve::EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

namespace {

// Maps t into [start, end] for the repeating wrap modes.
float WrapTime(float t, float start, float end, EWrapMode mode) {
    float len = end - start;
    if (len <= 0.0f || mode == EWrapMode::Clamp) return t;
    // fmod keeps the sign of its input, hence the shift below. With keys from 1 to 3, Loop takes
    // 0.5 to -0.5, then 1.5, giving 2.5; PingPong takes 4 to 3, folds it to 1 and gives 2.
    float u = std::fmod(t - start, mode == EWrapMode::Loop ? len : 2.0f * len);
    if (u < 0.0f) u += mode == EWrapMode::Loop ? len : 2.0f * len;
    if (mode == EWrapMode::PingPong && u > len) u = 2.0f * len - u;
    return start + u;
}

}  // namespace

float AnimationCurve::EvaluateAny(float t) const {
    if (keys.empty()) return 0.0f;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (keys.size() == 1) return first.value;
    // NaN fails every comparison below, so the search would return end() and it would be
    // dereferenced.
    if (std::isnan(t)) return first.value;
    // Infinity has no remainder, so it takes an end value whatever the wrap mode.
    if (std::isinf(t)) return t > 0.0f ? last.value : first.value;
    if (t < first.time) t = WrapTime(t, first.time, last.time, preWrapMode);
    else if (t > last.time) t = WrapTime(t, first.time, last.time, postWrapMode);
    // Clamped times stop at these two checks, which also guarantee a key on both sides of t for
    // the search.
    if (t <= first.time) return first.value;
    if (t >= last.time) return last.value;

    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Keyframe& k) { return time < k.time; });
    return Between(*(it - 1), *it, t);
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    // An equal time replaces the key, tangents and interpolation included.
    if (it != keys.end() && it->time == key.time) *it = key;
    else keys.insert(it, key);
}

void AnimationCurve::AddKey(float time, float value) { AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    // Equal times would divide by zero below, so a single key holds the final value.
    if (t1 == t0) {
        c.keys.push_back({t0, v1, 0.0f, 0.0f});
        return c;
    }
    float slope = (v1 - v0) / (t1 - t0);
    // AddKey orders the keys, so t1 may come before t0; the slope is the same either way.
    c.AddKey({t0, v0, slope, slope});
    c.AddKey({t1, v1, slope, slope});
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    if (t1 == t0) {
        c.keys.push_back({t0, v1, 0.0f, 0.0f});
        return c;
    }
    c.AddKey({t0, v0, 0.0f, 0.0f});
    c.AddKey({t1, v1, 0.0f, 0.0f});
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve c;
    c.AddKey({t0, value, 0.0f, 0.0f, EInterpolation::Constant});
    if (t1 != t0) c.AddKey({t1, value, 0.0f, 0.0f, EInterpolation::Constant});
    return c;
}

}  // namespace engine
