#pragma once
// The per-user data folder, where the preferences store and profile exports live.
#include <string>

namespace engine {

class DataFolder {
public:
    /// Uses this folder instead of the per-user one (the --data-dir option); a relative
    /// path is taken from the current folder. An empty path restores the per-user folder.
    static void SetOverride(const std::string& path);
    /// True while an override is set.
    static bool HasOverride();
    /// The folder as an absolute path without a trailing separator, created when missing:
    /// the override, else the platform's per-user folder for Kelvane (on Linux
    /// ~/.local/share/Kelvane/Kelvane). A folder that cannot be created is logged.
    static std::string Path();
};

}  // namespace engine
