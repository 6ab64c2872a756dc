#pragma once
// ObjectPath: how content names an object of a tree. A path is relative to a root: "" or
// "." is the root itself, "Board/Lever" a child's child by names. When several children
// share a name, "Coin#2" is the second child named "Coin" (an exact name wins).
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class ObjectPath {
public:
    /// The object at path below root, or nullptr.
    static SceneObject* Resolve(SceneObject& root, const std::string& path);
    /// The object at path among several roots; the path's first part names the root.
    static SceneObject* ResolveAmong(const std::vector<SceneObject*>& roots, const std::string& path);
    /// The path of obj below root into out; false when obj is neither root nor under it.
    static bool Of(const SceneObject& root, const SceneObject& obj, std::string& out);
    /// The names from the topmost parent down to obj ("Ball/Trail"), for messages.
    static std::string Display(const SceneObject& obj);
};

}  // namespace engine
