#pragma once
// ResourceStore: templates by path, each loaded once and kept as a prototype, an object
// tree in no scene that never wakes. Instantiate copies a prototype into play.
//
// A template path names content/templates/<path>.json, with or without the leading
// "templates/": "templates/ball", "Prefabs/Scripts/MainManager".
// Statics::ResetAll() and SetContentRoot() empty the store.
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/field_visitor.h"

namespace engine {

class SceneObject;

class ResourceStore {
public:
    /// The content folder; the build's KELVANE_CONTENT_DIR until changed.
    static const std::string& ContentRoot();
    /// Sets the content folder (tests, --content-dir) and empties the template and asset stores.
    static void SetContentRoot(const std::string& dir);

    /// The prototype root of the template at path, loaded on first use; nullptr when it does
    /// not load (the one error is logged on the first attempt only).
    static SceneObject* Load(const std::string& path);
    /// The T on the template's root, without creating any object; nullptr when missing.
    template <typename T>
    static T* LoadComponent(const std::string& path) {
        return TemplateRef<T>{path}.Get();
    }
    /// True when the template at path is loaded and alive in the store.
    static bool IsLoaded(const std::string& path);
    /// Destroys every prototype and forgets failed loads.
    static void Clear();

    /// For the loader: the prototype for a nested template, with the fault in err instead of
    /// the log; a cycle of nested templates is a fault.
    static SceneObject* LoadNested(const std::string& path, ContentError& err);
};

}  // namespace engine
