#include "engine/anim/clip_binding.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_clip.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

SceneObject* FindTarget(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

}  // namespace

void ClipBinding::Reset() {
    _clip = nullptr;
    _root = nullptr;
    _targets.clear();
}

// Inlined: it runs before every track.
[[gnu::always_inline]] inline bool ClipBinding::Current(const AnimationClip& clip,
                                                     const SceneObject& root) const {
    return _clip == &clip && _root == &root && _hierarchy == Transform::HierarchyChanges() &&
           _registrations == AnimatedProperty::Registrations() &&
           _targets.size() == clip.poses.size() + clip.curves.size() + clip.colors.size();
}

void ClipBinding::Bind(const AnimationClip& clip, SceneObject& root) {
    _clip = &clip;
    _root = &root;
    _hierarchy = Transform::HierarchyChanges();
    _registrations = AnimatedProperty::Registrations();
    _targets.clear();
    for (const PoseTrack& p : clip.poses) _targets.push_back({FindTarget(root, p.path)});
    for (const CurveBinding& c : clip.curves)
        _targets.push_back({FindTarget(root, c.path), AnimatedProperty::FindFloat(c.property)});
    for (const ColorBinding& c : clip.colors)
        _targets.push_back(
            {FindTarget(root, c.path), nullptr, AnimatedProperty::FindColor(c.property)});
}

void ClipBinding::Sample(const AnimationClip& clip, SceneObject& root, float time) {
    Sample(clip, root, time, clip.Length());
}

void ClipBinding::Sample(const AnimationClip& clip, SceneObject& root, float time, float length) {
    const float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, length);
    // A clip of one curve (a turn, a fade): one look-up, one value.
    if (clip.curves.size() == 1 && clip.poses.empty() && clip.colors.empty()) {
        if (!Current(clip, root)) Bind(clip, root);
        const Target& target = _targets[0];
        if (target.object && target.floatSetter)
            (*target.floatSetter)(*target.object, clip.curves[0].curve.Evaluate(t));
        return;
    }
    // Checked before every track: applying one may rename, move or destroy objects.
    std::size_t i = 0;
    for (const PoseTrack& p : clip.poses) {
        if (!Current(clip, root)) Bind(clip, root);
        if (SceneObject* o = _targets[i++].object) p.Apply(o->GetTransform(), t);
    }
    for (const CurveBinding& c : clip.curves) {
        if (!Current(clip, root)) Bind(clip, root);
        const Target& target = _targets[i++];
        if (target.object && target.floatSetter)
            (*target.floatSetter)(*target.object, c.curve.Evaluate(t));
    }
    for (const ColorBinding& c : clip.colors) {
        if (!Current(clip, root)) Bind(clip, root);
        const Target& target = _targets[i++];
        if (target.object && target.colorSetter)
            (*target.colorSetter)(*target.object, c.track.Evaluate(t));
    }
}

}  // namespace engine
