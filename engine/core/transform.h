#pragma once
// Placement of a scene object: local position, rotation (degrees about z) and scale under
// a parent, with world conversions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Transform;

/// A watcher's link on the transform it watches (see Transform::Watch): the watcher keeps
/// it and fills in kind and watcher; the transform chains its watchers through it.
struct TransformWatch {
    const void* kind = nullptr;      // tells the watchers of one transform apart
    void* watcher = nullptr;         // the watcher itself, for it to find itself again
    TransformWatch* next = nullptr;  // the transform's next watcher
    Transform* transform = nullptr;  // the transform watched; nullptr when none
};

/// The placement of one scene object in the hierarchy. Owned by its SceneObject.
/// World values are derived from the parents' values; a parent's scale applies to its
/// children's positions (no skew is modelled: world rotation is the sum of rotations).
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return _owner; }

    Vector2 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector2 p);
    /// Local rotation about z in degrees.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vector2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector2 s);

    // Always inline: the size-built game and render code read it every frame.
    [[gnu::always_inline]] Vector2 Position() const {
        if (!_dirty) return {_world.tx, _world.ty};
        if (!_parent) return _localPosition;  // a root's world position is its own
        const WorldPose& w = Recompute();
        return {w.tx, w.ty};
    }
    void SetPosition(Vector2 world);
    /// World rotation about z in degrees.
    float Rotation() const { return GetWorld().rotation; }
    void SetRotation(float worldDegrees);
    /// World scale (product of the scales up the chain).
    Vector2 LossyScale() const { return GetWorld().scale; }
    /// Sets world position and rotation in one step (used by physics sync).
    void SetPositionAndRotation(Vector2 world, float worldDegrees);

    /// Local up (y axis) and right (x axis) directions in world space.
    Vector2 Up() const { return Vector2::Up().Rotated(Rotation()); }
    Vector2 Right() const { return Vector2::Right().Rotated(Rotation()); }

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    Vector2 TransformDirection(Vector2 local) const { return local.Rotated(Rotation()); }

    Transform* Parent() const { return _parent; }
    /// Reparents; keeps the world placement when worldPositionStays, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Makes room for n children in all, so that parenting them allocates no more.
    void ReserveChildren(std::size_t n) { _children.reserve(n); }
    Transform* GetChild(int i) const { return _children.at(static_cast<std::size_t>(i)); }
    /// Direct child with this name, or a path "a/b/c" of names; nullptr when absent.
    Transform* Find(const std::string& path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    /// A count raised whenever the world placement may have changed: this transform or a
    /// parent moved, turned, scaled or was reparented. Two equal readings mean the world
    /// placement is the same; the count says nothing about other transforms.
    std::uint64_t ChangeCount() const {
        // A child left dirty may be moved again by a parent without being counted (the
        // dirty walk stops at it); settling it here makes every later change count.
        // The parent first: whether there is one stays from call to call, where being
        // dirty does not.
        if (_parent && _dirty) GetWorld();
        return _changes;
    }

    /// Links a watcher of this transform's moves (the link must watch nothing yet): while
    /// it has one, every rise of ChangeCount() puts it on the list TakeMoved() hands over.
    /// Starting to watch puts it there too, so a new watcher looks once.
    void Watch(TransformWatch& link);
    /// Unlinks a watcher linked here; the link then watches nothing.
    void Unwatch(TransformWatch& link);
    /// The watchers' links, latest first.
    const TransformWatch* Watchers() const { return _watchers; }
    /// Hands over (replacing out's contents) the watched transforms whose ChangeCount()
    /// rose since they were last handed over, each once; a transform destroyed meanwhile is
    /// not among them.
    static void TakeMoved(std::vector<Transform*>& out) {
        // Inline: the physics takes them in every step, between two runs of its own code.
        out.clear();
        if (s_movedHoles != 0) [[unlikely]] {
            TakeMovedSkippingHoles(out);
            return;
        }
        // The common case: the list is handed over as it is (out's buffer comes back).
        for (Transform* t : s_moved) t->_queued = false;
        out.swap(s_moved);
    }

    /// A count raised by every change to the shape of any object tree: a reparent, a change
    /// of child order, a rename, an object leaving its parent (as when destroyed). Equal
    /// readings mean that every Find() still gives what it gave.
    static std::uint64_t HierarchyChanges() { return s_hierarchyChanges; }

private:
    friend class SceneObject;
    friend class World;
    static inline std::uint64_t s_hierarchyChanges = 0;
    static inline std::vector<Transform*> s_moved;  // watched transforms moved, see TakeMoved
    static inline std::size_t s_movedHoles = 0;     // entries of s_moved nulled by destruction
    void QueueMoved();
    static void GrowMoved(Transform* t);
    static void TakeMovedSkippingHoles(std::vector<Transform*>& out);
    struct WorldPose {
        float a, b, c, d;  // linear part: columns (a,c) and (b,d)
        float tx, ty;
        float rotation;
        Vector2 scale;
    };
    /// The world pose, worked out again only when dirty.
    const WorldPose& GetWorld() const {
        if (_dirty) [[unlikely]]
            return Recompute();
        return _world;
    }
    const WorldPose& Recompute() const;
    /// The point of world space p in the frame of the pose w (the origin when w is flat).
    static Vector2 InversePoint(const WorldPose& w, Vector2 p);
    void MarkDirty();
    /// MarkDirty's rest when some child may be clean: queues, then marks the children.
    void MarkDirtyWithChildren();
    /// This transform's own local values changed (not a parent's).
    void OwnPlacementChanged();
    void DetachFromParent();

    // First, together, what moves and count reads use: parent, count, flags, local
    // placement; then what a recompute adds; the rest after.
    Transform* _parent = nullptr;
    std::uint64_t _changes = 0;
    mutable bool _dirty = true;
    // Every child is dirty (a clean child clears it): a move of this transform then walks
    // no children, which a moved object with children left unread would touch each time.
    mutable bool _childrenDirty = false;
    bool _queued = false;  // on s_moved
    float _localRotation = 0.0f;
    Vector2 _localPosition{};
    TransformWatch* _watchers = nullptr;
    Vector2 _localScale{1.0f, 1.0f};
    // The cosine and sine of _trigRotation (the local rotation in degrees they were worked
    // out for): a move or a scale leaves the rotation alone and needs no new ones.
    mutable float _trigRotation = 0.0f;
    mutable float _cos = 1.0f, _sin = 0.0f;
    mutable WorldPose _world{};
    std::size_t _movedSlot = 0;  // where on s_moved, while queued
    SceneObject& _owner;
    std::vector<Transform*> _children;
};

}  // namespace engine
