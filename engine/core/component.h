#pragma once
// Component: a behaviour attached to a scene object, with the engine's lifecycle hooks.
//
// Lifecycle order (tested in tests/engine/core/lifecycle_test.cpp):
// - Instantiate: all objects and components of the copy are built and their fields set
//   first; then, for each active object in tree order (parent before children), each
//   enabled component in component order gets Awake() and then OnEnable().
//   A component first enabled later gets Awake() right before that first OnEnable().
// - Start() runs once, at the beginning of the next frame the component is active and
//   enabled in, before that frame's first FixedUpdate() or Update().
// - Each frame: FixedUpdate() per physics step, Update(), routines, LateUpdate().
// - Deactivating an object (or a parent) calls OnDisable() on its enabled components,
//   children included; disabling a component calls its OnDisable().
// - Destroy(): the object leaves play at the end of the frame: OnDisable() (when it was
//   enabled), then OnDestroy() (when it had awoken). DestroyImmediate() does the same at
//   once. Children go with their parent, deepest first.
// - Disabling or destroying a component stops its routines without resuming them.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;
class Collider2D;
struct Collision2D;

/// The per-frame hooks a component type overrides, as bits.
enum FrameHook : unsigned {
    kFixedUpdateHook = 1u,
    kUpdateHook = 2u,
    kLateUpdateHook = 4u,
    kAllFrameHooks = 7u,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const { return *_transform; }
    /// The owner's name (for log lines).
    const std::string& Name() const;

    /// The behaviour's own enabled flag.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// The registered type name ("Basket"); the C++ type name when unregistered.
    virtual const char* TypeName() const;
    /// The per-frame hooks (FrameHook bits) this component overrides: the world calls no
    /// other. Every one unless the type's body has ENGINE_COMPONENT, which works it out.
    virtual unsigned FrameHooks() const { return kAllFrameHooks; }
    /// Whether this component overrides a contact notice (OnTriggerEnter2D/Exit2D,
    /// OnCollisionEnter2D/Exit2D): the physics delivers none to one that does not. True
    /// unless the type's body has ENGINE_COMPONENT, which works it out.
    virtual bool HearsContacts() const { return true; }
    /// HearsContacts(), asked once per component.
    bool ListensToContacts() const {
        if (_contactHooks < 0) _contactHooks = HearsContacts() ? 1 : 0;
        return _contactHooks != 0;
    }
    /// Declares the authored fields. The same visitor loads, clones and lists them.
    virtual void Visit(FieldVisitor&) {}

    // Lifecycle hooks; see the order at the top of this file.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    /// Runs the routine at once up to its first wait; the engine resumes it once per frame
    /// after Update. Returns a handle for StopRoutine. An inactive component runs nothing
    /// and gets an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine without resuming it; unknown or finished handles are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// Number of routines of this component still running.
    int RunningRoutines() const;

    template <typename T>
    T* GetComponent() const;

private:
    friend class SceneObject;
    friend class World;
    friend struct WorldAccess;
    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr;  // the owner's, kept at hand for the hot paths
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startPending = false;
    bool _frameHooksKnown = false;
    unsigned _frameHooks = kAllFrameHooks;
    mutable signed char _contactHooks = -1;  // HearsContacts() once asked; -1 before
    // Slots in the world's frame lists, one list per FrameHook bit (FixedUpdate, Update,
    // LateUpdate); -1 when not in that list.
    std::size_t _listIndex[3] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                 static_cast<std::size_t>(-1)};
};

/// The FrameHook bits of type T from its hooks' member pointers (which name the class that
/// declares each hook); every hook for a subclass of T that may override more.
template <typename T, typename F, typename U, typename L>
unsigned FrameHooksOf(const T& self, F, U, L) {
    if (typeid(self) != typeid(T)) return kAllFrameHooks;
    using Base = void (Component::*)();
    return (std::is_same_v<F, Base> ? 0u : kFixedUpdateHook) |
           (std::is_same_v<U, Base> ? 0u : kUpdateHook) |
           (std::is_same_v<L, Base> ? 0u : kLateUpdateHook);
}

/// Whether type T overrides a contact notice, from the notices' member pointers (which name
/// the class that declares each); true for a subclass of T that may override more.
template <typename T, typename TE, typename TX, typename CE, typename CX>
bool HearsContactsOf(const T& self, TE, TX, CE, CX) {
    if (typeid(self) != typeid(T)) return true;
    using Trigger = void (Component::*)(Collider2D&);
    using Collision = void (Component::*)(const Collision2D&);
    return !std::is_same_v<TE, Trigger> || !std::is_same_v<TX, Trigger> ||
           !std::is_same_v<CE, Collision> || !std::is_same_v<CX, Collision>;
}

}  // namespace engine
