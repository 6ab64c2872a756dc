#include "engine/core/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/scene_object.h"

namespace engine {

Transform::~Transform() {
    if (_queued) {
        s_moved[_movedSlot] = nullptr;  // a hole TakeMoved skips
        ++s_movedHoles;
    }
    for (TransformWatch* w = _watchers; w; w = w->next) w->transform = nullptr;
}

// Apart, so that the moves (which call MarkDirty) stay small: few transforms are watched.
[[gnu::noinline]] void Transform::QueueMoved() {
    _queued = true;
    _movedSlot = s_moved.size();
    if (s_moved.size() == s_moved.capacity()) [[unlikely]] {
        GrowMoved(this);
        return;
    }
    s_moved.push_back(this);
}

// Apart from QueueMoved, so that its common case (room on the list) needs no stack frame.
[[gnu::noinline]] void Transform::GrowMoved(Transform* t) { s_moved.push_back(t); }

void Transform::MarkDirty() {
    if (_dirty) return;  // children of a dirty node are dirty already
    _dirty = true;
    ++_changes;
    if (!_childrenDirty) [[unlikely]] {
        MarkDirtyWithChildren();
        return;
    }
    if (_watchers && !_queued) QueueMoved();
}

// Apart from MarkDirty, so that a move with no clean child is short: this transform is
// queued before its children, as the moves are handed over in that order.
[[gnu::noinline]] void Transform::MarkDirtyWithChildren() {
    if (_watchers && !_queued) QueueMoved();
    for (Transform* c : _children)
        if (!c->_dirty) c->MarkDirty();
    _childrenDirty = true;
}

// MarkDirty's work written out for this transform, so that a move needs no further call:
// when it was dirty already, its children are too (a clean child has a clean parent) and
// only its own count rises.
void Transform::OwnPlacementChanged() {
    ++_changes;
    if (!_dirty) {
        _dirty = true;
        if (!_childrenDirty) [[unlikely]] {
            MarkDirtyWithChildren();
            return;
        }
    }
    if (_watchers && !_queued) QueueMoved();
}

void Transform::Watch(TransformWatch& link) {
    link.transform = this;
    link.next = _watchers;
    _watchers = &link;
    if (!_queued) QueueMoved();
}

void Transform::Unwatch(TransformWatch& link) {
    for (TransformWatch** at = &_watchers; *at; at = &(*at)->next)
        if (*at == &link) {
            *at = link.next;
            break;
        }
    link.next = nullptr;
    link.transform = nullptr;
}

// Apart from TakeMoved: a watched transform is seldom destroyed while queued.
[[gnu::noinline]] void Transform::TakeMovedSkippingHoles(std::vector<Transform*>& out) {
    for (Transform* t : s_moved)
        if (t) {
            t->_queued = false;
            out.push_back(t);
        }
    s_moved.clear();
    s_movedHoles = 0;
}

void Transform::SetLocalPosition(Vector2 p) {
    _localPosition = p;
    OwnPlacementChanged();
}

void Transform::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    OwnPlacementChanged();
}

void Transform::SetLocalScale(Vector2 s) {
    _localScale = s;
    OwnPlacementChanged();
}

const Transform::WorldPose& Transform::Recompute() const {
    // Compared bit for bit: -0 has a sine of its own, and NaN never equals itself.
    using Bits = std::uint32_t;
    // Apart from the straight path: most recomputes follow a move that left the rotation.
    if (std::bit_cast<Bits>(_localRotation) != std::bit_cast<Bits>(_trigRotation)) [[unlikely]] {
        const float r = _localRotation * kDeg2Rad;
        _cos = std::cos(r);
        _sin = std::sin(r);
        _trigRotation = _localRotation;
    }
    const float c = _cos, s = _sin;
    const float sx = _localScale.x, sy = _localScale.y;
    // Four lanes at once, each lane the same float operations in the same order as one at
    // a time would be: the results are the same to the bit.
    using F4 = float __attribute__((vector_size(16)));
    // The lanes are copied in and out of the pose's first four fields.
    static_assert(offsetof(WorldPose, a) == 0 && offsetof(WorldPose, b) == 4 &&
                  offsetof(WorldPose, c) == 8 && offsetof(WorldPose, d) == 12);
    // Local matrix: T * R * S, as la, lb, lc, ld.
    const F4 l = F4{c, -s, s, c} * F4{sx, sy, sx, sy};
    if (_parent) {
        _parent->_childrenDirty = false;  // this child is about to be clean
        const WorldPose& p = _parent->GetWorld();
        F4 m;  // the parent's a, b, c, d
        std::memcpy(&m, &p, sizeof m);
        // a = pa la + pb lc, b = pa lb + pb ld, c = pc la + pd lc, d = pc lb + pd ld.
        const F4 lin =
            __builtin_shufflevector(m, m, 0, 0, 2, 2) * __builtin_shufflevector(l, l, 0, 1, 0, 1) +
            __builtin_shufflevector(m, m, 1, 1, 3, 3) * __builtin_shufflevector(l, l, 2, 3, 2, 3);
        // tx = pa x + pb y + ptx, ty = pc x + pd y + pty (twice over).
        const float x = _localPosition.x, y = _localPosition.y;
        const F4 t = __builtin_shufflevector(m, m, 0, 2, 0, 2) * F4{x, x, x, x} +
                     __builtin_shufflevector(m, m, 1, 3, 1, 3) * F4{y, y, y, y} +
                     F4{p.tx, p.ty, p.tx, p.ty};
        std::memcpy(static_cast<void*>(&_world), &lin, sizeof lin);  // a, b, c, d
        _world.tx = t[0];
        _world.ty = t[1];
        _world.rotation = p.rotation + _localRotation;
        _world.scale = {p.scale.x * sx, p.scale.y * sy};
    } else {
        _world = {l[0], l[1], l[2], l[3], _localPosition.x, _localPosition.y, _localRotation,
                  _localScale};
    }
    _dirty = false;
    return _world;
}

Vector2 Transform::TransformPoint(Vector2 l) const {
    const WorldPose& w = GetWorld();
    return {w.a * l.x + w.b * l.y + w.tx, w.c * l.x + w.d * l.y + w.ty};
}

// Inlined into the moves below, which run it on the parent's pose for every move of a child.
[[gnu::always_inline]] inline Vector2 Transform::InversePoint(const WorldPose& w, Vector2 p) {
    float det = w.a * w.d - w.b * w.c;
    if (std::fabs(det) < 1e-12f) [[unlikely]]
        return {};
    float x = p.x - w.tx, y = p.y - w.ty;
    return {(w.d * x - w.b * y) / det, (-w.c * x + w.a * y) / det};
}

Vector2 Transform::InverseTransformPoint(Vector2 p) const { return InversePoint(GetWorld(), p); }

void Transform::SetPosition(Vector2 world) {
    SetLocalPosition(_parent ? InversePoint(_parent->GetWorld(), world) : world);
}

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(_parent ? worldDegrees - _parent->Rotation() : worldDegrees);
}

void Transform::SetPositionAndRotation(Vector2 world, float worldDegrees) {
    if (_parent) {
        const WorldPose& p = _parent->GetWorld();
        _localPosition = InversePoint(p, world);
        _localRotation = worldDegrees - p.rotation;
    } else {
        _localPosition = world;
        _localRotation = worldDegrees;
    }
    OwnPlacementChanged();
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& sib = _parent->_children;
    // Trees are freed deepest and last child first, so search from the back.
    auto it = std::find(sib.rbegin(), sib.rend(), this);
    if (it != sib.rend()) sib.erase(std::next(it).base());
    _parent = nullptr;
    ++s_hierarchyChanges;
    SceneObject::ActiveMayChange();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
    Vector2 wp = Position();
    float wr = Rotation();
    Vector2 ws = LossyScale();
    bool wasActive = _owner.ActiveInHierarchy();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->_childrenDirty = false;  // the newcomer may be clean
    }
    ++s_hierarchyChanges;
    SceneObject::ActiveMayChange();
    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(wp);
            _localRotation = wr - parent->Rotation();
            Vector2 ps = parent->LossyScale();
            _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    OwnPlacementChanged();
    if (parent && parent->_owner.GetScene() != _owner.GetScene())
        _owner.SetSceneRecursive(parent->_owner.GetScene());
    bool nowActive = _owner.ActiveInHierarchy();
    if (wasActive != nowActive) _owner.PropagateActive(nowActive);
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                         : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->_owner.Name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    ++s_hierarchyChanges;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
