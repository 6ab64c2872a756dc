#pragma once
// A scratch folder for one fuzzing process, in memory when the system offers /dev/shm so
// that the store's synced writes stay cheap.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzzing {

inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string templ = (base / "kelvane-fuzz-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) ::abort();
        std::string made = buf.data();
        // Removed when the fuzzer exits normally.
        static struct Cleanup {
            std::string path;
            ~Cleanup() {
                std::error_code e;
                std::filesystem::remove_all(path, e);
            }
        } cleanup{made};
        return made;
    }();
    return folder;
}

/// Empties the scratch folder.
inline void ClearScratch() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(ScratchFolder(), ec))
        std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzzing
