/*
 * Resolves the names in the skeleton data to indices once, then poses bones and slots through
 * those indices. The constructor collects data problems as text and marks broken links with -1,
 * which later steps skip. Setting poses changes only local values; UpdateWorldTransform must run
 * before bone transforms or draw commands reflect them. Bones are updated in a precomputed order
 * that puts parents first, so one pass is enough.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Null data becomes an empty skeleton, so the other methods can dereference _data without a
    // test.
    if (!_data) _data = std::make_shared<SkeletonData>();
    // The order matters: slots look up bones by name, and the animation check looks up both. The
    // resizes come before SetToSetupPose because BoneCount() is the size of _poses.
    ResolveBones();
    ResolveSlots();
    CheckAnimations();
    _poses.resize(_data->bones.size());
    _transforms.resize(_data->bones.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::ResolveBones() {
    const std::vector<BoneData>& bones = _data->bones;
    const int n = static_cast<int>(bones.size());
    // emplace keeps the first entry, so a repeated name still has its own index and pose, but
    // FindBone, and with it child bones and slots, reaches the first bone of that name.
    for (int i = 0; i < n; ++i)
        if (!_boneIndex.emplace(bones[i].name, i).second)
            _problems.push_back("duplicate bone \"" + bones[i].name + "\"");

    _parents.assign(bones.size(), -1);
    for (int i = 0; i < n; ++i) {
        if (bones[i].parent.empty()) continue;
        int p = FindBone(bones[i].parent);
        // A bone naming itself as parent is reported here too; in both cases it keeps the -1 set
        // above and becomes a root.
        if (p < 0 || p == i)
            _problems.push_back("bone \"" + bones[i].name + "\" has unknown parent \"" + bones[i].parent + "\"");
        else
            _parents[i] = p;
    }

    // Walk each chain up once; meeting a bone of the chain being walked means a cycle, cut
    // at the bone that closes it.
    std::vector<int> mark(bones.size(), 0);  // 0 new, 1 on this walk, 2 done
    // For example, with parents 0 to 1, 1 to 2 and 2 to 0, the walk from 0 collects 0, 1, 2 and
    // meets 0 again. Bone 2, the last on the path, loses its parent and becomes the root of the
    // other two.
    for (int i = 0; i < n; ++i) {
        std::vector<int> path;
        int cur = i;
        while (cur >= 0 && mark[cur] == 0) {
            mark[cur] = 1;
            path.push_back(cur);
            cur = _parents[cur];
        }
        if (cur >= 0 && mark[cur] == 1) {
            _problems.push_back("bone \"" + bones[path.back()].name + "\" is its own ancestor");
            _parents[path.back()] = -1;
        }
        // Marking the path done lets a later walk stop where it joins this chain without mistaking
        // the join for a cycle.
        for (int b : path) mark[b] = 2;
    }

    // Parents before children: order by depth, keeping the authored order within a depth.
    std::vector<int> depth(bones.size(), 0);
    // Counts the ancestors of each bone. The loop ends only because the cycles were cut above.
    for (int i = 0; i < n; ++i)
        for (int p = _parents[i]; p >= 0; p = _parents[p]) ++depth[i];
    for (int i = 0; i < n; ++i) _updateOrder.push_back(i);
    // Depths 1, 0, 1 give the order 1, 0, 2.
    std::stable_sort(_updateOrder.begin(), _updateOrder.end(),
                     [&](int a, int b) { return depth[a] < depth[b]; });
}

void Skeleton::ResolveSlots() {
    const std::vector<SlotData>& slots = _data->slots;
    _slotBones.assign(slots.size(), -1);
    _slotColors.assign(slots.size(), Color::White());
    _slotAttachments.assign(slots.size(), -1);
    _attachmentKinds.resize(slots.size());
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const SlotData& sd = slots[s];
        if (!_slotIndex.emplace(sd.name, static_cast<int>(s)).second)
            _problems.push_back("duplicate slot \"" + sd.name + "\"");
        // A slot without a known bone stays in the lists with -1, so slot indices keep matching
        // the data; CollectDrawCommands passes over it.
        _slotBones[s] = FindBone(sd.bone);
        if (_slotBones[s] < 0)
            _problems.push_back("slot \"" + sd.name + "\" has unknown bone \"" + sd.bone + "\"");
        for (const AttachmentData& a : sd.attachments) {
            EShapeKind k = EShapeKind::Box;
            bool known = a.Kind(k);
            if (!known)
                _problems.push_back("attachment \"" + a.name + "\" of slot \"" + sd.name +
                                    "\" has unknown shape \"" + a.shape + "\"");
            // One entry is pushed per attachment, even for an unknown shape, so that the index of
            // an attachment in the data also finds its kind here.
            _attachmentKinds[s].push_back(known ? static_cast<int>(k) : -1);
        }
        if (!sd.attachment.empty() && sd.FindAttachment(sd.attachment) < 0)
            _problems.push_back("slot \"" + sd.name + "\" has no attachment \"" + sd.attachment + "\"");
    }
}

// Only reports; the animations are left as they are. An empty attachment name is not a problem,
// since it means showing nothing.
void Skeleton::CheckAnimations() {
    for (const SkeletonAnimationData& a : _data->animations) {
        for (const BoneTimeline& t : a.bones)
            if (FindBone(t.bone) < 0)
                _problems.push_back("animation \"" + a.name + "\" keys unknown bone \"" + t.bone + "\"");
        for (const SlotTimeline& t : a.slots) {
            int s = FindSlot(t.slot);
            if (s < 0) {
                _problems.push_back("animation \"" + a.name + "\" keys unknown slot \"" + t.slot + "\"");
                continue;
            }
            for (const AttachmentKey& k : t.attachments)
                if (!k.name.empty() && _data->slots[s].FindAttachment(k.name) < 0)
                    _problems.push_back("animation \"" + a.name + "\" shows unknown attachment \"" +
                                        k.name + "\" on slot \"" + t.slot + "\"");
        }
    }
}

int Skeleton::FindBone(const std::string& name) const {
    auto it = _boneIndex.find(name);
    return it == _boneIndex.end() ? -1 : it->second;
}

int Skeleton::FindSlot(const std::string& name) const {
    auto it = _slotIndex.find(name);
    return it == _slotIndex.end() ? -1 : it->second;
}

BonePose Skeleton::SetupPose(int bone) const {
    const BoneData& b = _data->bones[bone];
    return {b.position, b.rotation, b.scale};
}

// The pointer leads into the shared data, so it is valid only while that data lives.
const AttachmentData* Skeleton::SlotAttachment(int slot) const {
    int a = _slotAttachments[slot];
    return a < 0 ? nullptr : &_data->slots[slot].attachments[a];
}

bool Skeleton::SetAttachment(int slot, const std::string& name) {
    if (name.empty()) {
        _slotAttachments[slot] = -1;
        return true;
    }
    int a = _data->slots[slot].FindAttachment(name);
    if (a < 0) return false;
    _slotAttachments[slot] = a;
    return true;
}

// Resets local poses, tints and attachments but leaves the bone transforms as they were until
// UpdateWorldTransform runs.
void Skeleton::SetToSetupPose() {
    for (int i = 0; i < BoneCount(); ++i) _poses[i] = SetupPose(i);
    for (int s = 0; s < SlotCount(); ++s) {
        const SlotData& sd = _data->slots[s];
        _slotColors[s] = sd.color;
        _slotAttachments[s] = sd.attachment.empty() ? -1 : sd.FindAttachment(sd.attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (int i : _updateOrder) {
        const BonePose& p = _poses[i];
        Affine2 local = Affine2::TRS(p.position, p.rotation, p.scale);
        // The parent's transform must already be this pass's value, which _updateOrder ensures;
        // otherwise a child would follow its parent one update late.
        _transforms[i] = _parents[i] < 0 ? local : _transforms[_parents[i]] * local;
    }
}

void Skeleton::CollectDrawCommands(const Affine2& root, std::vector<SkeletonDrawCommand>& out) const {
    for (int s = 0; s < SlotCount(); ++s) {
        const int bone = _slotBones[s];
        const int a = _slotAttachments[s];
        // The test for a < 0 must precede the lookup of the kind, which would otherwise be indexed
        // with -1.
        if (bone < 0 || a < 0 || _attachmentKinds[s][a] < 0) continue;
        const AttachmentData& att = _data->slots[s].attachments[a];
        const Color tint = _slotColors[s];
        SkeletonDrawCommand cmd;
        cmd.kind = static_cast<EShapeKind>(_attachmentKinds[s][a]);
        cmd.attachment = &att;
        // Multiplied per channel, alpha included: an attachment alpha of 0.5 under a tint alpha of
        // 0.5 gives 0.25.
        cmd.color = {att.color.r * tint.r, att.color.g * tint.g, att.color.b * tint.b,
                     att.color.a * tint.a};
        // Applied from right to left: attachment to bone, bone to skeleton, skeleton to world. The
        // attachment adds no scale of its own here; scaling comes from the bones and the root.
        cmd.transform = root * BoneTransform(bone) *
                        Affine2::TRS(att.position, att.rotation, {1.0f, 1.0f});
        // Skipped slots leave gaps: if only slots 0 and 2 show something, the orders are 0 and 2.
        cmd.order = s;
        out.push_back(cmd);
    }
}

}  // namespace engine
