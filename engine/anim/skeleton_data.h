#pragma once
// SkeletonData: the authored form of a 2D skeleton (bones, slots with shape attachments)
// and its animations. Plain records: an asset under content/assets/anims/, one file per skeleton.
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animation_event.h"
#include "engine/anim/color_track.h"
#include "engine/core/math.h"

namespace engine {

class FieldVisitor;

/// The shapes an attachment can be drawn as.
enum class EShapeKind { Circle = 0, Box = 1, Polygon = 2, Capsule = 3 };

/// A bone: a local placement under its parent (rotation in degrees), and a length along its
/// local x axis. `parent` names another bone; empty for a root bone.
struct BoneData {
    std::string name;
    std::string parent;
    float length = 0.0f;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};

    void Visit(FieldVisitor& v);
};

/// A shape drawn on a slot's bone, placed in the bone's space.
/// `shape` is "circle" (radius), "box" (size, centred), "capsule" (size: total length along
/// x, diameter along y, centred) or "polygon" (points, in the attachment's space).
struct AttachmentData {
    std::string name;
    std::string shape = "box";
    Vector2 position;
    float rotation = 0.0f;
    Vector2 size{1.0f, 1.0f};
    float radius = 0.5f;
    std::vector<Vector2> points;
    Color color;

    void Visit(FieldVisitor& v);
    /// The shape kind; false when `shape` is not one of the known names.
    bool Kind(EShapeKind& out) const;
};

/// A place in the draw order on a bone, showing at most one of its attachments, tinted.
/// Slots draw in list order, later ones on top.
struct SlotData {
    std::string name;
    std::string bone;
    Color color;             ///< tint, multiplied with the attachment's colour
    std::string attachment;  ///< shown in the setup pose; empty shows nothing
    std::vector<AttachmentData> attachments;

    void Visit(FieldVisitor& v);
    /// Index of the attachment with the name, or -1.
    int FindAttachment(const std::string& name) const;
};

/// Keys of one bone. Rotation and x/y are added to the setup pose; scale x/y multiply it.
/// An empty curve leaves that part at the setup pose.
struct BoneTimeline {
    std::string bone;
    AnimationCurve rotation;
    AnimationCurve x;
    AnimationCurve y;
    AnimationCurve scaleX;
    AnimationCurve scaleY;

    void Visit(FieldVisitor& v);
    float EndTime() const;
};

/// From `time` on, the slot shows the named attachment (empty: nothing).
struct AttachmentKey {
    float time = 0.0f;
    std::string name;

    void Visit(FieldVisitor& v);
};

/// Keys of one slot: its tint and which attachment it shows.
struct SlotTimeline {
    std::string slot;
    ColorTrack color;
    std::vector<AttachmentKey> attachments;  ///< kept in time order

    void Visit(FieldVisitor& v);
    float EndTime() const;
};

/// One named animation of a skeleton.
struct SkeletonAnimationData {
    std::string name;
    float duration = 0.0f;  ///< seconds; 0 or less means the last key or event
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events;  ///< kept in time order

    /// Loading sorts events and attachment keys by time.
    void Visit(FieldVisitor& v);
    /// Length of one cycle in seconds.
    float Length() const;
};

/// A skeleton: bones (any order; parents are found by name), slots and animations.
struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkeletonAnimationData> animations;

    void Visit(FieldVisitor& v);
    /// The animation with the name, or nullptr.
    const SkeletonAnimationData* FindAnimation(const std::string& name) const;
};

}  // namespace engine
