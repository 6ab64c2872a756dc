#pragma once
// Skeleton: the live pose of one SkeletonData, its bone transforms and what to draw.
//
// Drawing is kept abstract: CollectDrawCommands() lists one command per visible attachment
// (shape kind, the attachment's data, tinted colour, world transform, draw order) and the
// render layer turns them into shapes. The animation layer never depends on rendering.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/affine2.h"
#include "engine/anim/skeleton_data.h"

namespace engine {

/// A bone's local placement under its parent; rotation in degrees.
struct BonePose {
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

/// One shape to draw. `attachment` holds its size, radius or points and stays valid while
/// the skeleton's data lives; `transform` maps the attachment's space to the world.
struct SkeletonDrawCommand {
    EShapeKind kind = EShapeKind::Box;
    const AttachmentData* attachment = nullptr;
    Color color;      ///< attachment colour × slot tint
    Affine2 transform;
    int order = 0;    ///< slot index: higher draws on top
};

class Skeleton {
public:
    /// Builds the setup pose. Problems in the data (unknown parents or bones, cycles,
    /// unknown shapes or attachments) are listed by Problems() and skipped.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }
    /// One line per problem found in the data.
    const std::vector<std::string>& Problems() const { return _problems; }

    int BoneCount() const { return static_cast<int>(_poses.size()); }
    int SlotCount() const { return static_cast<int>(_slotColors.size()); }
    /// Index of the bone or slot with the name, or -1.
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    /// Index of the bone's parent, or -1 for a root bone. Indices below are not checked:
    /// they come from FindBone/FindSlot or lie below BoneCount()/SlotCount().
    int BoneParent(int bone) const { return _parents[bone]; }

    /// The bone's current local pose; UpdateWorldTransform() applies changes.
    BonePose& Pose(int bone) { return _poses[bone]; }
    const BonePose& Pose(int bone) const { return _poses[bone]; }
    /// The bone's pose as authored.
    BonePose SetupPose(int bone) const;

    /// The slot's current tint.
    Color SlotColor(int slot) const { return _slotColors[slot]; }
    void SetSlotColor(int slot, Color c) { _slotColors[slot] = c; }
    /// The attachment the slot shows, or nullptr.
    const AttachmentData* SlotAttachment(int slot) const;
    /// Shows the slot's attachment with the name; "" shows nothing. False (no change) when
    /// the slot has no attachment of that name.
    bool SetAttachment(int slot, const std::string& name);

    /// Bones, tints and attachments back to the setup pose.
    void SetToSetupPose();
    /// Recomputes every bone's transform from the poses, parents before children.
    void UpdateWorldTransform();
    /// The bone's transform in the skeleton's space (as of the last UpdateWorldTransform).
    const Affine2& BoneTransform(int bone) const { return _transforms[bone]; }
    /// The bone's transform in the world, for a skeleton placed at root.
    Affine2 BoneWorld(int bone, const Affine2& root) const { return root * BoneTransform(bone); }
    /// Appends one command per slot showing an attachment, in draw order.
    void CollectDrawCommands(const Affine2& root, std::vector<SkeletonDrawCommand>& out) const;

private:
    void ResolveBones();
    void ResolveSlots();
    void CheckAnimations();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::string> _problems;
    std::unordered_map<std::string, int> _boneIndex;
    std::unordered_map<std::string, int> _slotIndex;
    std::vector<int> _parents;
    std::vector<int> _updateOrder;  // parents before children
    std::vector<BonePose> _poses;
    std::vector<Affine2> _transforms;
    std::vector<int> _slotBones;     // -1 when the slot's bone is unknown
    std::vector<Color> _slotColors;
    std::vector<int> _slotAttachments;  // index into the slot's attachments, -1 for none
    std::vector<std::vector<int>> _attachmentKinds;  // EShapeKind, -1 when unknown
};

}  // namespace engine
