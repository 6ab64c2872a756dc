#pragma once
// ObjectPath: how content names an object of a tree. A path is relative to a root: "" or
// "." is the root itself, "Board/Lever" a child's child by names. When several children
// share a name, "Coin#2" is the second child named "Coin" (an exact name wins).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

class ObjectPath {
public:
    /// Name lookups for many paths in a tree whose names do not change meanwhile (a file's
    /// references while it loads): parents with many children are indexed on first use.
    class ChildIndex {
    public:
        /// The first child of parent with exactly this name, or nullptr.
        SceneObject* Find(const SceneObject& parent, std::string_view name);

    private:
        std::unordered_map<const SceneObject*, std::unordered_map<std::string_view, SceneObject*>> _byParent;
    };

    /// The object at path below root, or nullptr. index, when given, speeds up name lookups.
    static SceneObject* Resolve(SceneObject& root, const std::string& path, ChildIndex* index = nullptr);
    /// The object at path among several roots; the path's first part names the root.
    static SceneObject* ResolveAmong(const std::vector<SceneObject*>& roots, const std::string& path,
                                     ChildIndex* index = nullptr);
    /// The path of obj below root into out; false when obj is neither root nor under it.
    static bool Of(const SceneObject& root, const SceneObject& obj, std::string& out);
    /// The names from the topmost parent down to obj ("Ball/Trail"), for messages.
    static std::string Display(const SceneObject& obj);
};

}  // namespace engine
