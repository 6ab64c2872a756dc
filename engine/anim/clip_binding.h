#pragma once
// ClipBinding: the objects and properties that one clip drives below one root, looked up
// once instead of at every sample.
//
// Sampling through a binding applies exactly what AnimationClip::SampleAnimation applies.
// The targets are looked up again whenever an object tree changed shape (a reparent, a
// rename, an object destroyed: see Transform::HierarchyChanges()) or a property was
// registered, also between two tracks of one sample, so a renamed or destroyed target is
// never used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/animated_property.h"

namespace engine {

struct AnimationClip;
class SceneObject;

class ClipBinding {
public:
    /// Applies every track of the clip at `time` seconds, clamped to [0, clip.Length()], to
    /// the objects below root: poses first, then curves, then colours.
    void Sample(const AnimationClip& clip, SceneObject& root, float time);
    /// As Sample, with the clip's Length() already at hand.
    void Sample(const AnimationClip& clip, SceneObject& root, float time, float length);
    /// Forgets the targets; the next Sample looks them up.
    void Reset();

private:
    struct Target {
        SceneObject* object = nullptr;  // nullptr: no such object below the root
        const AnimatedProperty::FloatSetter* floatSetter = nullptr;
        const AnimatedProperty::ColorSetter* colorSetter = nullptr;
    };
    bool Current(const AnimationClip& clip, const SceneObject& root) const;
    void Bind(const AnimationClip& clip, SceneObject& root);

    const AnimationClip* _clip = nullptr;
    const SceneObject* _root = nullptr;
    std::uint64_t _hierarchy = 0;
    std::size_t _registrations = 0;
    std::vector<Target> _targets;  // poses, then curves, then colours
};

}  // namespace engine
