#pragma once
// SceneObject: a named, tagged node of a scene with a Transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    /// Creates an active, empty object in the active scene (or under parent, in its scene).
    static SceneObject* Create(const std::string& name, Transform* parent = nullptr);

    /// Creates an object in no scene (a template prototype, or a copy being built), under
    /// parent when given (which should be in no scene too). Such an object is never active in
    /// the hierarchy and gets no lifecycle calls until EnterScene places it.
    static SceneObject* CreateDetached(const std::string& name, Transform* parent = nullptr);
    /// Places root objects of no scene under parent, in its scene (without a parent: in the
    /// scene being loaded, else the active scene). Every root is placed before any hook runs;
    /// then each active root's tree wakes in order (Awake/OnEnable, see component.h). With
    /// keepLocal the local placement is kept, else the world one. Objects that already have a
    /// scene or a parent are left alone. Under a parent in no scene nothing wakes.
    static void EnterScene(const std::vector<SceneObject*>& roots, Transform* parent = nullptr,
                           bool keepLocal = true);

    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) {
        _name = std::move(name);
        ++Transform::s_hierarchyChanges;  // paths through this object now read differently
    }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    /// The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and all its parents, in a scene, and not destroyed.
    bool ActiveInHierarchy() const {
        if (!_scene || !Alive()) return false;
        // The walk up the parents is kept until anything's active flag or parent changes.
        return _activeAt == s_activeChanges ? _activeCached : WalkActive();
    }
    /// Activates or deactivates; runs OnEnable/OnDisable down the tree as needed.
    void SetActive(bool active);

    /// The scene the object lives in; nullptr for templates held by the resource store.
    Scene* GetScene() const { return _scene; }

    /// Adds a component of type T; on an active object it gets Awake/OnEnable at once.
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), true);
        return raw;
    }
    /// Adds an already built component. With wake false, no lifecycle call is made (the
    /// template loader and cloner wake the whole copy once it is built).
    Component* AttachComponent(std::unique_ptr<Component> c, bool wake);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->Alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (c->Alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// First T on this object or its descendants (depth first); inactive ones only when
    /// includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : _transform.Children())
            if (auto* t = ch->Owner().template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (auto* c = t->Owner().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// Makes room for n components in all, so that attaching them allocates no more.
    void ReserveComponents(std::size_t n) { _components.reserve(n); }
    int ComponentIndex(const Component* c) const;

    /// Removes the object (and its children) at the end of the frame.
    static void Destroy(SceneObject* obj);
    /// Removes the component at the end of the frame.
    static void Destroy(Component* c);
    /// Removes the object (and its children) at once.
    static void DestroyImmediate(SceneObject* obj);
    static void DestroyImmediate(Component* c);
    /// True once Destroy was called, even before the frame ends.
    bool IsDestroying() const { return _destroying; }

    /// Keeps the object (a root object) alive when scenes are unloaded.
    static void DontDestroyOnLoad(SceneObject* obj);

    /// Finds an active object by name in the loaded scenes.
    static SceneObject* Find(const std::string& name);
    static SceneObject* FindWithTag(const std::string& tag);
    static std::vector<SceneObject*> FindAllWithTag(const std::string& tag);
    /// First active, enabled component of type T in the loaded scenes.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class World;
    friend struct WorldAccess;
    friend class Scene;
    friend class Component;
    friend class Transform;
    SceneObject(std::string name, Scene* scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : _components)
            if (c->Alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : _transform.Children())
            ch->Owner().template CollectInChildren<T>(out, includeInactive);
    }
    /// Raised whenever any object's own active flag or any transform's parent changes:
    /// the readings of ActiveInHierarchy() kept before it no longer hold.
    static void ActiveMayChange() {
        ++s_activeChanges;
        StateMayChange();
    }
    bool WalkActive() const;       // the parent walk of ActiveInHierarchy, kept
    void WakeTree();               // Awake+OnEnable for a freshly built active tree
    void PropagateActive(bool becomingActive);
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _destroying = false;
    // The parent walk's answer and the s_activeChanges it was worked out at (0: never;
    // the count starts at 1).
    mutable bool _activeCached = false;
    mutable std::uint64_t _activeAt = 0;
    static inline std::uint64_t s_activeChanges = 1;
    Scene* _scene = nullptr;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::size_t _registryIndex = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

}  // namespace engine

#include "engine/core/world.h"

namespace engine {
template <typename T>
T* SceneObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::ForEachObject([&](SceneObject& o) {
        if (found || !o.GetScene()) return;
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (auto& c : o._components) {
            if (!c->Alive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (!includeInactive && !c->Enabled()) continue;
                found = t;
                return;
            }
        }
    });
    return found;
}
template <typename T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::ForEachObject([&](SceneObject& o) {
        if (!o.GetScene()) return;
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (auto& c : o._components) {
            if (!c->Alive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (includeInactive || c->Enabled()) out.push_back(t);
        }
    });
    return out;
}
}  // namespace engine
