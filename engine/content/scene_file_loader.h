#pragma once
// SceneFileLoader: builds scenes from content/scenes/NAME.json for World::LoadScene and
// World::LoadSceneAsync. A scene file is an array of root object nodes or nested templates
// (see template_loader.h). Every object is built and every field set before the first
// Awake; then the roots wake in file order.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Scene;

class SceneFileLoader {
public:
    /// Installs the loader into the world (again after each World::Reset).
    static void Install();
    /// Builds the named scene's objects into scene; false (with one logged error) on bad
    /// content, leaving nothing behind. A scene read ahead is built from what was read.
    static bool Load(Scene& scene, const std::string& name);
    /// Starts reading and parsing the named scene's file on a helper thread and returns at
    /// once, so the first scene is ready sooner while the window opens; the next Load of
    /// the scene takes the result (or reads it itself if the helper has not begun). Only
    /// the latest scene asked for is kept. Call with the content folder already chosen.
    static void ReadAhead(const std::string& name);
    /// Adds a function the helper runs on each scene document it has read ahead, after the
    /// document is handed over: it may start reading what the scene will need. Kept for
    /// the rest of the run; it runs on the helper thread, so it must be safe to run while
    /// the scene is built.
    static void OnReadAhead(std::function<void(const nlohmann::json& doc)> listener);
    /// Waits for the work in the helper's hands to end and keeps it from taking more (a
    /// later Load reads its own file): for the end of the program, before static objects
    /// the helper's work uses go.
    static void StopReadAhead();
};

}  // namespace engine
