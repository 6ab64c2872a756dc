/*
 * Turns a time into a colour by finding the two keys around it, which relies on the keys being in
 * time order. Visit restores that order after a load; code that edits the keys must call SortKeys
 * itself.
 */
#include "engine/anim/color_track.h"

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"

namespace engine {

void ColorKey::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
}

void ColorTrack::Visit(FieldVisitor& v) {
    v.Field("keys", keys);
    v.Field("stepped", stepped);
    if (v.GetMode() == FieldVisitor::Mode::Load) SortKeys();
}

void ColorTrack::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

Color ColorTrack::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // NaN compares false with everything, so without its own test the search below would yield
    // end(), which is then dereferenced.
    if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t: with keys at 1 and 3, t = 1.5 blends by 0.5 / 2 = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const ColorKey& k) { return time < k.time; });
    const ColorKey& k1 = *it;
    const ColorKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (stepped) return k0.value;
    if (dt <= 0.0f) return k1.value;
    return Color::Lerp(k0.value, k1.value, (t - k0.time) / dt);
}

}  // namespace engine
