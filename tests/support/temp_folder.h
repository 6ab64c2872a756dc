/*
 * Ties a uniquely named directory to an object's lifetime. If creation fails the path stays empty,
 * so check Path() before building file names from it. The static read and write helpers take full
 * paths, not names inside the folder.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it at the end.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

class TempFolder {
public:
    TempFolder() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "kelvane-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer with its own
        // terminating zero.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) _path = buf.data();
    }
    ~TempFolder() {
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the same folder when it is destroyed first.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

    /// Names of the files in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(_path, ec))
            names.push_back(e.path().filename().string());
        // Directory iteration has no set order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A file that can't be opened reads as an empty string, just like an empty file.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string& path, const std::string& data) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << data;
    }

private:
    std::string _path;
};

}  // namespace testing_support
