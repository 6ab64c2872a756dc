#pragma once
// ObjectCloner: copies an object tree (a prototype or a live object) into a new tree that
// lives in no scene. Every object and component is built and every field copied before the
// copy is placed anywhere, so no hook of the copy runs during the copy.
#include "engine/content/clone_map.h"

namespace engine {

class SceneObject;
class Transform;
class Object;

class ObjectCloner {
public:
    /// Copies original and its children (children being destroyed are left out) under
    /// parent, which must be in no scene (or nullptr: the copy is a root). The copy's root
    /// keeps original's local placement. Components of unregistered types are left out
    /// with a logged error. Returns the copy's root.
    SceneObject* Clone(SceneObject& original, Transform* parent = nullptr);
    /// After Clone: the copy of an object or component of the original tree, else nullptr.
    Object* CopyOf(const Object* original) const { return _map.Find(original); }

private:
    CloneMap _map;
};

}  // namespace engine
