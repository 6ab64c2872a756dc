/*
 * Samples keyed placements at a time and writes the enabled parts into a transform. Apply goes
 * through Sample, which searches the keys by time and so needs them sorted. Visit sorts after a
 * load; direct edits need a SortKeys call before the next sample.
 */
#include "engine/anim/pose_track.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/transform.h"

namespace engine {

void PoseKey::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
}

void PoseTrack::Visit(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("keys", keys);
    v.Field("stepped", stepped);
    v.Field("writePosition", writePosition);
    v.Field("writeRotation", writeRotation);
    v.Field("writeScale", writeScale);
    if (v.GetMode() == FieldVisitor::Mode::Load) SortKeys();
}

void PoseTrack::SortKeys() {
    // Stable, so keys sharing a time keep their authored order and can form a jump: with keys at
    // 0, 2, 2 and 4, times just below 2 blend towards the first of the pair, and t = 2 starts from
    // the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
}

PoseKey PoseTrack::Sample(float t) const {
    if (keys.empty()) return PoseKey{};
    if (std::isnan(t) || t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const PoseKey& k) { return time < k.time; });
    const PoseKey& k1 = *it;
    const PoseKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    // A held pose keeps its key's own time, while a blended one carries t.
    if (stepped) return k0;
    if (dt <= 0.0f) return k1;
    float s = (t - k0.time) / dt;
    PoseKey out;
    out.time = t;
    out.position = Vector2::Lerp(k0.position, k1.position, s);
    // Angles are not wrapped to the shorter way round: 350 to 10 passes through 180 at the halfway
    // point.
    out.rotation = mathf::LerpUnclamped(k0.rotation, k1.rotation, s);
    out.scale = Vector2::Lerp(k0.scale, k1.scale, s);
    return out;
}

void PoseTrack::Apply(Transform& target, float t) const {
    // Without this return, Sample's default pose would overwrite the target's placement.
    if (keys.empty()) return;
    PoseKey p = Sample(t);
    if (writePosition) target.SetLocalPosition(p.position);
    if (writeRotation) target.SetLocalRotation(p.rotation);
    if (writeScale) target.SetLocalScale(p.scale);
}

}  // namespace engine
