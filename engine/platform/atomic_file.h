#pragma once
// Whole-file writes that a crash cannot tear.
#include <string>

namespace engine {

class AtomicFile {
public:
    /// Replaces the file with the data: writes path + ".tmp" in the same folder, syncs it,
    /// renames it over the file and syncs the folder. A crash at any point leaves either the
    /// old file or the new one. Returns false with a reason in error (when given) on failure;
    /// the old file is then untouched.
    static bool Write(const std::string& path, const std::string& data, std::string* error);
    /// Removes a temporary file that an interrupted Write left beside the file.
    static void RemoveStale(const std::string& path);
    /// Reads the whole file. Returns false with a reason when it cannot be read; missing
    /// is then true when the file does not exist.
    static bool Read(const std::string& path, std::string& data, std::string* error, bool* missing);
};

}  // namespace engine
