#pragma once
// PrefsDigest: one short text that names every entry of the preferences (key, kind and
// value), so a soak run can tell whether the store a launch reads back is exactly the one
// the previous launch left on disk.
#include <optional>
#include <string>

namespace kelvane {

class PrefsDigest {
public:
    /// "entries=N digest=H" of the open preferences store (H: 16 hex digits).
    static std::string OfStore();
    /// The same text for a prefs.json file; nothing when it cannot be read as a JSON
    /// object of ints and texts.
    static std::optional<std::string> OfFile(const std::string& path);
};

}  // namespace kelvane
