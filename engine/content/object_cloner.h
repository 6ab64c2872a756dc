#pragma once
// ObjectCloner: copies an object tree (a prototype or a live object) into a new tree that
// lives in no scene. Every object and component is built and every field copied before the
// copy is placed anywhere, so no hook of the copy runs during the copy.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/content/clone_map.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Object;

class ObjectCloner {
public:
    /// Borrows working lists kept from earlier copies, so that copying a board allocates
    /// only the copy itself; a cloner made while another copies takes lists of its own.
    ObjectCloner();
    ~ObjectCloner();
    ObjectCloner(const ObjectCloner&) = delete;
    ObjectCloner& operator=(const ObjectCloner&) = delete;

    /// Copies original and its children (children being destroyed are left out) under
    /// parent, which must be in no scene (or nullptr: the copy is a root). The copy's root
    /// keeps original's local placement. Components of unregistered types are left out
    /// with a logged error. Returns the copy's root.
    SceneObject* Clone(SceneObject& original, Transform* parent = nullptr);
    /// After Clone: the copy of an object or component of the original tree, else nullptr.
    Object* CopyOf(const Object* original) const { return _map.Find(original); }

    /// Working lists of one copy; their capacity is what is kept between copies.
    struct Scratch {
        struct Node {
            SceneObject* original;
            std::size_t parent;  // index of the parent's node; unused for the root
        };
        std::vector<Node> nodes;
        std::vector<SceneObject*> copies;
        std::vector<std::pair<Component*, Component*>> components;
        std::vector<std::pair<const Object*, Object*>> pairs;
    };

private:
    Scratch* _scratch;
    CloneMap _map;
};

}  // namespace engine
