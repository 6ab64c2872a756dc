#pragma once
// SceneFileLoader: builds scenes from content/scenes/NAME.json for World::LoadScene and
// World::LoadSceneAsync. A scene file is an array of root object nodes or nested templates
// (see template_loader.h). Every object is built and every field set before the first
// Awake; then the roots wake in file order.
#include <string>

namespace engine {

class Scene;

class SceneFileLoader {
public:
    /// Installs the loader into the world (again after each World::Reset).
    static void Install();
    /// Builds the named scene's objects into scene; false (with one logged error) on bad
    /// content, leaving nothing behind.
    static bool Load(Scene& scene, const std::string& name);
};

}  // namespace engine
