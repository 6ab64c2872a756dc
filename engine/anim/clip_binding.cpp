/*
 * Resolves a clip's tracks to objects and setters once, then applies them at a given time. Bind
 * fills one flat list of targets and records the change counters it was built under; SampleTracks
 * walks the clip in the same order and rebinds when those no longer match.
 */
#include "engine/anim/clip_binding.h"

#include "engine/core/scene_object.h"

namespace engine {

namespace {

SceneObject* FindTarget(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

}  // namespace

// With a null clip, Current fails for whatever clip comes next, which forces a new Bind.
void ClipBinding::Reset() {
    _clip = nullptr;
    _root = nullptr;
    _targets.clear();
}

void ClipBinding::Bind(const AnimationClip& clip, SceneObject& root) {
    _clip = &clip;
    _root = &root;
    _hierarchy = Transform::HierarchyChanges();
    _registrations = AnimatedProperty::Registrations();
    _targets.clear();
    // A track whose object is not found still gets an entry, with a null object. This keeps the
    // list as long as the track count, which Current compares, and keeps each index on its own
    // track.
    for (const PoseTrack& p : clip.poses) _targets.push_back({FindTarget(root, p.path)});
    for (const CurveBinding& c : clip.curves) {
        const AnimatedProperty::FloatSetter* setter = AnimatedProperty::FindFloat(c.property);
        _targets.push_back(
            {FindTarget(root, c.path), setter, nullptr, AnimatedProperty::ChannelOf(setter)});
    }
    for (const ColorBinding& c : clip.colors)
        _targets.push_back(
            {FindTarget(root, c.path), nullptr, AnimatedProperty::FindColor(c.property)});
}

void ClipBinding::Sample(const AnimationClip& clip, SceneObject& root, float time) {
    Sample(clip, root, time, clip.Length());
}

void ClipBinding::SampleTracks(const AnimationClip& clip, SceneObject& root, float t) {
    const std::size_t tracks = clip.poses.size() + clip.curves.size() + clip.colors.size();
    // Checked before every track: applying one may rename, move or destroy objects.
    std::size_t i = 0;
    for (const PoseTrack& p : clip.poses) {
        if (!Current(clip, root, tracks)) Bind(clip, root);
        if (SceneObject* o = _targets[i++].object) p.Apply(o->GetTransform(), t);
    }
    for (const CurveBinding& c : clip.curves) {
        if (!Current(clip, root, tracks)) Bind(clip, root);
        // Taken only after the check above, because Bind clears the vector and would leave an
        // earlier reference dangling.
        const Target& target = _targets[i++];
        if (target.object && target.floatSetter) ApplyFloat(target, c.curve.Evaluate(t));
    }
    for (const ColorBinding& c : clip.colors) {
        if (!Current(clip, root, tracks)) Bind(clip, root);
        const Target& target = _targets[i++];
        if (target.object && target.colorSetter)
            (*target.colorSetter)(*target.object, c.track.Evaluate(t));
    }
}

}  // namespace engine
