#pragma once
// AnimationClip: curves, colour tracks and poses bound to objects below a root, with events.
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_event.h"
#include "engine/anim/color_track.h"
#include "engine/anim/pose_track.h"

namespace engine {

class FieldVisitor;
class SceneObject;

/// A float property (see AnimatedProperty) of the object at `path` below the root, driven
/// by a curve. `path` is a child path of names ("arm/hand"); "" is the root itself.
struct CurveBinding {
    std::string path;
    std::string property;  ///< "position.x", "rotation", "active", "Renderer.color.a"...
    AnimationCurve curve;

    void Visit(FieldVisitor& v);
};

/// A colour property (see AnimatedProperty) of the object at `path`, driven by colour keys.
struct ColorBinding {
    std::string path;
    std::string property;  ///< a registered colour property, e.g. "Renderer.color"
    ColorTrack track;

    void Visit(FieldVisitor& v);
};

/// A named clip. An asset under content/assets/anims/, or inline in an animator state.
struct AnimationClip {
    std::string name;
    float duration = 0.0f;    ///< seconds; 0 or less means the time of the last key
    float frameRate = 60.0f;  ///< frames per second of recorded clips
    std::vector<CurveBinding> curves;
    std::vector<ColorBinding> colors;
    std::vector<PoseTrack> poses;
    std::vector<AnimationEvent> events;  ///< kept in time order

    /// Loading sorts the events by time.
    void Visit(FieldVisitor& v);

    /// Length in seconds: `duration` when positive, else the last key of any track.
    float Length() const;
    /// Seconds per frame: 1 / frameRate (1/60 when frameRate is not positive).
    float FrameTime() const;
    /// Applies every track's value at `time` seconds, clamped to [0, Length()], to the
    /// objects below root: poses first, then curves, then colours. Tracks whose object or
    /// property is missing are skipped (MissingTargets() lists them). A ClipBinding does
    /// the same without looking the targets up at every call.
    void SampleAnimation(SceneObject& root, float time) const;
    /// One line per track that cannot apply below root: a missing object path or an
    /// unknown property name. Whether the object carries the property's component is not
    /// checked.
    std::vector<std::string> MissingTargets(const SceneObject& root) const;
};

}  // namespace engine
