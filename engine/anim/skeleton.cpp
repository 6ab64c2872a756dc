#include "engine/anim/skeleton.h"

#include <algorithm>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) _data = std::make_shared<SkeletonData>();
    const SkeletonData& d = *_data;
    const int n = static_cast<int>(d.bones.size());
    for (int i = 0; i < n; ++i)
        if (!_boneIndex.emplace(d.bones[static_cast<std::size_t>(i)].name, i).second)
            _problems.push_back("duplicate bone \"" + d.bones[static_cast<std::size_t>(i)].name + "\"");

    _parents.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const BoneData& b = d.bones[static_cast<std::size_t>(i)];
        if (b.parent.empty()) continue;
        int p = FindBone(b.parent);
        if (p < 0 || p == i)
            _problems.push_back("bone \"" + b.name + "\" has unknown parent \"" + b.parent + "\"");
        else
            _parents[static_cast<std::size_t>(i)] = p;
    }
    // Walk each chain up once; meeting a bone of the chain being walked means a cycle, cut
    // at the bone that closes it.
    std::vector<int> mark(static_cast<std::size_t>(n), 0);  // 0 new, 1 on this walk, 2 done
    for (int i = 0; i < n; ++i) {
        std::vector<int> path;
        int cur = i;
        while (cur >= 0 && mark[static_cast<std::size_t>(cur)] == 0) {
            mark[static_cast<std::size_t>(cur)] = 1;
            path.push_back(cur);
            cur = _parents[static_cast<std::size_t>(cur)];
        }
        if (cur >= 0 && mark[static_cast<std::size_t>(cur)] == 1) {
            int last = path.back();
            _problems.push_back("bone \"" + d.bones[static_cast<std::size_t>(last)].name +
                                "\" is its own ancestor");
            _parents[static_cast<std::size_t>(last)] = -1;
        }
        for (int b : path) mark[static_cast<std::size_t>(b)] = 2;
    }
    std::vector<int> depth(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        for (int p = _parents[static_cast<std::size_t>(i)]; p >= 0; p = _parents[static_cast<std::size_t>(p)])
            ++depth[static_cast<std::size_t>(i)];
    _updateOrder.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) _updateOrder[static_cast<std::size_t>(i)] = i;
    std::stable_sort(_updateOrder.begin(), _updateOrder.end(), [&](int a, int b) {
        return depth[static_cast<std::size_t>(a)] < depth[static_cast<std::size_t>(b)];
    });

    const std::size_t slots = d.slots.size();
    _slotBones.assign(slots, -1);
    _slotColors.assign(slots, Color::White());
    _slotAttachments.assign(slots, -1);
    _attachmentKinds.resize(slots);
    for (std::size_t s = 0; s < slots; ++s) {
        const SlotData& sd = d.slots[s];
        if (!_slotIndex.emplace(sd.name, static_cast<int>(s)).second)
            _problems.push_back("duplicate slot \"" + sd.name + "\"");
        _slotBones[s] = FindBone(sd.bone);
        if (_slotBones[s] < 0)
            _problems.push_back("slot \"" + sd.name + "\" has unknown bone \"" + sd.bone + "\"");
        for (const AttachmentData& a : sd.attachments) {
            EShapeKind k;
            bool known = a.Kind(k);
            if (!known)
                _problems.push_back("attachment \"" + a.name + "\" of slot \"" + sd.name +
                                    "\" has unknown shape \"" + a.shape + "\"");
            _attachmentKinds[s].push_back(known ? static_cast<int>(k) : -1);
        }
        if (!sd.attachment.empty() && sd.FindAttachment(sd.attachment) < 0)
            _problems.push_back("slot \"" + sd.name + "\" has no attachment \"" + sd.attachment + "\"");
    }

    for (const SkeletonAnimationData& a : d.animations) {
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
                if (!k.name.empty() && d.slots[static_cast<std::size_t>(s)].FindAttachment(k.name) < 0)
                    _problems.push_back("animation \"" + a.name + "\" shows unknown attachment \"" +
                                        k.name + "\" on slot \"" + t.slot + "\"");
        }
    }

    _poses.resize(static_cast<std::size_t>(n));
    _transforms.resize(static_cast<std::size_t>(n));
    SetToSetupPose();
    UpdateWorldTransform();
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
    const BoneData& b = _data->bones[static_cast<std::size_t>(bone)];
    return {b.position, b.rotation, b.scale};
}

const AttachmentData* Skeleton::SlotAttachment(int slot) const {
    int a = _slotAttachments[static_cast<std::size_t>(slot)];
    if (a < 0) return nullptr;
    return &_data->slots[static_cast<std::size_t>(slot)].attachments[static_cast<std::size_t>(a)];
}

bool Skeleton::SetAttachment(int slot, const std::string& name) {
    if (name.empty()) {
        _slotAttachments[static_cast<std::size_t>(slot)] = -1;
        return true;
    }
    int a = _data->slots[static_cast<std::size_t>(slot)].FindAttachment(name);
    if (a < 0) return false;
    _slotAttachments[static_cast<std::size_t>(slot)] = a;
    return true;
}

void Skeleton::SetToSetupPose() {
    for (int i = 0; i < BoneCount(); ++i) _poses[static_cast<std::size_t>(i)] = SetupPose(i);
    for (int s = 0; s < SlotCount(); ++s) {
        const SlotData& sd = _data->slots[static_cast<std::size_t>(s)];
        _slotColors[static_cast<std::size_t>(s)] = sd.color;
        _slotAttachments[static_cast<std::size_t>(s)] =
            sd.attachment.empty() ? -1 : sd.FindAttachment(sd.attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (int i : _updateOrder) {
        const BonePose& p = _poses[static_cast<std::size_t>(i)];
        Affine2 local = Affine2::FromTRS(p.position, p.rotation, p.scale);
        int parent = _parents[static_cast<std::size_t>(i)];
        _transforms[static_cast<std::size_t>(i)] =
            parent < 0 ? local : _transforms[static_cast<std::size_t>(parent)] * local;
    }
}

void Skeleton::CollectDrawCommands(const Affine2& root, std::vector<SkeletonDrawCommand>& out) const {
    for (int s = 0; s < SlotCount(); ++s) {
        const std::size_t si = static_cast<std::size_t>(s);
        int bone = _slotBones[si];
        int a = _slotAttachments[si];
        if (bone < 0 || a < 0) continue;
        int kind = _attachmentKinds[si][static_cast<std::size_t>(a)];
        if (kind < 0) continue;
        const AttachmentData& att = _data->slots[si].attachments[static_cast<std::size_t>(a)];
        const Color tint = _slotColors[si];
        SkeletonDrawCommand cmd;
        cmd.kind = static_cast<EShapeKind>(kind);
        cmd.attachment = &att;
        cmd.color = {att.color.r * tint.r, att.color.g * tint.g, att.color.b * tint.b,
                     att.color.a * tint.a};
        cmd.transform = root * BoneTransform(bone) *
                        Affine2::FromTRS(att.position, att.rotation, {1.0f, 1.0f});
        cmd.order = s;
        out.push_back(cmd);
    }
}

}  // namespace engine
