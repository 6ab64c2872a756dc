#pragma once
// ContentPath: the names of content files. A template path ("templates/ball",
// "Prefabs/Scripts/MainManager") names content/templates/<path>.json, the leading
// "templates/" being optional; an asset path ("assets/skins/red") names
// content/assets/<path>.json the same way; a scene name names content/scenes/<name>.json.
// Paths are relative, '/'-separated, and may not climb out of the content folder.
#include <string>

namespace engine {

class ContentPath {
public:
    /// The content folder (default: the build's KELVANE_CONTENT_DIR).
    static const std::string& Root();
    /// Sets the content folder; use ResourceStore::SetContentRoot, which also clears caches.
    static void SetRoot(std::string dir);

    /// True when path is a safe relative content path; otherwise why holds the reason.
    static bool Check(const std::string& path, std::string& why);
    /// The cache key "templates/<path>" of a template path (".json" dropped).
    static std::string TemplateKey(const std::string& path);
    /// The cache key "assets/<path>" of an asset path.
    static std::string AssetKey(const std::string& path);
    /// The key "scenes/<name>" of a scene name.
    static std::string SceneKey(const std::string& name);
    /// The file of a key: Root()/<key>.json.
    static std::string FileOf(const std::string& key);
    /// True when the file of the key exists. Answers are remembered until ForgetFiles().
    static bool Exists(const std::string& key);
    /// Forgets remembered answers of Exists (the stores call it when they are emptied).
    static void ForgetFiles();
    /// Reads a whole file (at most 64 MiB); false with why on failure.
    static bool ReadFile(const std::string& file, std::string& text, std::string& why);
};

}  // namespace engine
