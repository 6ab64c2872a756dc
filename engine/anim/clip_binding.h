#pragma once
// ClipBinding: the objects and properties that one clip drives below one root, looked up
// once instead of at every sample.
//
// Sampling through a binding applies exactly what AnimationClip::SampleAnimation applies.
// The targets are looked up again whenever an object tree changed shape (a reparent, a
// rename, an object destroyed: see Transform::HierarchyChanges()) or a property was
// registered, also between two tracks of one sample, so a renamed or destroyed target is
// never used.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/animation_clip.h"

namespace engine {

class ClipBinding {
public:
    /// Applies every track of the clip at `time` seconds, clamped to [0, clip.Length()], to
    /// the objects below root: poses first, then curves, then colours.
    void Sample(const AnimationClip& clip, SceneObject& root, float time);
    /// As Sample, with the clip's Length() already at hand.
    [[gnu::always_inline]] void Sample(const AnimationClip& clip, SceneObject& root, float time,
                                       float length) {
        // std::clamp's choice, on values rather than references.
        const float t = std::isnan(time) ? 0.0f : time < 0.0f ? 0.0f : length < time ? length : time;
        // A clip of one curve (a turn, a fade): one look-up, one value.
        if (clip.curves.size() == 1 && clip.poses.empty() && clip.colors.empty())
            return SampleCurve(clip, root, t);
        SampleTracks(clip, root, t);
    }
    /// Sample for a clip whose only track is one curve, at a time already in [0, Length()]
    /// (for callers that know both). Inline, as animators run it every frame.
    [[gnu::always_inline]] void SampleCurve(const AnimationClip& clip, SceneObject& root, float t) {
        if (!Current(clip, root, 1)) [[unlikely]]
            Bind(clip, root);
        const Target& target = _targets[0];
        if (target.object && target.floatSetter)
            ApplyFloat(target, clip.curves[0].curve.Evaluate(t));
    }
    /// SampleCurve with the curve's value at the time already worked out (a played-out
    /// clip holds one value).
    [[gnu::always_inline]] void ApplyCurve(const AnimationClip& clip, SceneObject& root, float value) {
        if (!Current(clip, root, 1)) [[unlikely]]
            Bind(clip, root);
        const Target& target = _targets[0];
        if (target.object && target.floatSetter) ApplyFloat(target, value);
    }
    /// Forgets the targets; the next Sample looks them up.
    void Reset();

    /// What a curve drives: the object, its property's setter and the transform value it is.
    struct Target {
        SceneObject* object = nullptr;  // nullptr: no such object below the root
        const AnimatedProperty::FloatSetter* floatSetter = nullptr;
        const AnimatedProperty::ColorSetter* colorSetter = nullptr;
        // The built-in transform value floatSetter sets, applied without calling it.
        AnimatedProperty::ETransformChannel channel = AnimatedProperty::ETransformChannel::None;
    };
    /// The target of a one-curve clip bound below root by the last sample, when both its
    /// object and its setter were found (else nullptr). It stays the one a sample would use
    /// while Transform::HierarchyChanges() equals *hierarchy: a later registration cannot
    /// replace a setter already found.
    const Target* FoundCurveTarget(const AnimationClip& clip, const SceneObject& root,
                                   std::uint64_t* hierarchy) const {
        if (_clip != &clip || _root != &root || _targets.size() != 1 || clip.curves.size() != 1)
            return nullptr;
        const Target& target = _targets[0];
        if (!target.object || !target.floatSetter) return nullptr;
        *hierarchy = _hierarchy;
        return &target;
    }
    /// What the target's float setter does with the value (object and setter present).
    static void ApplyFloat(const Target& target, float value) {
        if (target.channel == AnimatedProperty::ETransformChannel::Rotation)
            target.object->GetTransform().SetLocalRotation(value);
        else if (target.channel != AnimatedProperty::ETransformChannel::None)
            AnimatedProperty::ApplyChannel(target.object->GetTransform(), target.channel, value);
        else
            (*target.floatSetter)(*target.object, value);
    }

private:
    bool Current(const AnimationClip& clip, const SceneObject& root, std::size_t tracks) const {
        // One branch for the five checks, which are plain reads: the sample of a bound
        // clip then runs straight on.
        return (_clip == &clip) & (_root == &root) &
               (_hierarchy == Transform::HierarchyChanges()) &
               (_registrations == AnimatedProperty::Registrations()) & (_targets.size() == tracks);
    }
    void Bind(const AnimationClip& clip, SceneObject& root);
    /// Sample of any clip, at a time already clamped.
    void SampleTracks(const AnimationClip& clip, SceneObject& root, float t);

    const AnimationClip* _clip = nullptr;
    const SceneObject* _root = nullptr;
    std::uint64_t _hierarchy = 0;
    std::size_t _registrations = 0;
    std::vector<Target> _targets;  // poses, then curves, then colours
};

}  // namespace engine
