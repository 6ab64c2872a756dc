/*
 * Reads clips and their bindings through a FieldVisitor, works out their timing, and applies or
 * checks them against an object tree. Sampling is handed to a ClipBinding, while MissingTargets
 * walks the same tracks without changing an object and reports what cannot be resolved by path or
 * property name.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_property.h"
#include "engine/anim/clip_binding.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"

namespace engine {

void CurveBinding::Visit(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("curve", curve);
}

void ColorBinding::Visit(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("property", property);
    v.Field("track", track);
}

void AnimationClip::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("duration", duration);
    v.Field("frameRate", frameRate);
    v.Field("curves", curves);
    v.Field("colors", colors);
    v.Field("poses", poses);
    v.Field("events", events);
    // Stable, so events sharing a time keep their order from the file. Other modes leave the list
    // untouched.
    if (v.GetMode() == FieldVisitor::Mode::Load)
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float AnimationClip::Length() const {
    if (duration > 0.0f) return duration;
    // Starting at 0 makes an empty clip, or one whose keys all lie before 0, zero seconds long.
    float end = 0.0f;
    for (const CurveBinding& c : curves) end = std::max(end, c.curve.EndTime());
    for (const ColorBinding& c : colors) end = std::max(end, c.track.EndTime());
    for (const PoseTrack& p : poses) end = std::max(end, p.EndTime());
    return end;
}

float AnimationClip::FrameTime() const { return frameRate > 0.0f ? 1.0f / frameRate : 1.0f / 60.0f; }

namespace {

// Takes a const root so that MissingTargets can share the const lookup; the cast is needed because
// an empty path yields the root itself.
SceneObject* Target(const SceneObject& root, const std::string& path) {
    if (path.empty()) return const_cast<SceneObject*>(&root);
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->Owner() : nullptr;
}

}  // namespace

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
    // The binding lives for this one call, so nothing it looked up is reused by the next.
    ClipBinding binding;
    binding.Sample(*this, root, time);
}

std::vector<std::string> AnimationClip::MissingTargets(const SceneObject& root) const {
    std::vector<std::string> out;
    auto checkPath = [&](const std::string& path) {
        if (Target(root, path)) return true;
        out.push_back("no object \"" + path + "\" below \"" + root.Name() + "\"");
        return false;
    };
    for (const PoseTrack& p : poses) checkPath(p.path);
    // The property name is checked only once the path resolves, so a binding adds at most one
    // line.
    for (const CurveBinding& c : curves)
        if (checkPath(c.path) && !AnimatedProperty::HasFloat(c.property))
            out.push_back("unknown float property \"" + c.property + "\"");
    for (const ColorBinding& c : colors)
        if (checkPath(c.path) && !AnimatedProperty::HasColor(c.property))
            out.push_back("unknown colour property \"" + c.property + "\"");
    return out;
}

}  // namespace engine
