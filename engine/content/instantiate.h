#pragma once
// Instantiate: copies a template prototype or a live object tree into play.
//
// The copy is built completely first: every object and component, every field (references
// into the copied tree point at the copy's own objects, other references are kept, owned
// polymorphic values are copied deeply). Only then is it placed and woken: for each active
// object in tree order, Awake then OnEnable of each enabled component in component order
// (see engine/core/component.h). Inactive objects and disabled components wake later, when
// switched on.
#include <string>
#include <type_traits>

#include "engine/content/object_cloner.h"
#include "engine/core/scene_object.h"

namespace engine {

/// Copies original and its children under parent and wakes the copy. keepLocal keeps
/// original's local placement under the new parent, otherwise its world placement is kept.
/// Without a parent the copy is a root of the scene being loaded, else of the active scene,
/// at original's world placement. Under a parent in no scene (a prototype) the copy does not
/// wake. Returns the copy, or nullptr (logged) for no original.
SceneObject* Instantiate(SceneObject* original, Transform* parent = nullptr, bool keepLocal = true);

/// As Instantiate of the component's object; returns the copy's counterpart of the component.
template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr, bool keepLocal = true);

/// Loads the template at path (see ResourceStore::Load) and instantiates it under parent.
/// nullptr when the template does not load.
SceneObject* InstantiateFromPath(const std::string& path, Transform* parent = nullptr,
                                 bool keepLocal = true);

namespace detail {
/// Instantiates the tree of original and returns the copy of `counterpartOf`.
Object* InstantiateWithCopyOf(SceneObject& original, const Object* counterpartOf,
                              Transform* parent, bool keepLocal);
}  // namespace detail

template <typename T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent, bool keepLocal) {
    if (!original) return nullptr;
    Object* copy = detail::InstantiateWithCopyOf(original->Owner(), original, parent, keepLocal);
    return dynamic_cast<T*>(copy);
}

}  // namespace engine
