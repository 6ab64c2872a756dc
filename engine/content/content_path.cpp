/*
 * Turns authored content paths into cache keys and file names, and reads the files behind them. A
 * path goes through Check first, because the key functions and FileOf only join strings and refuse
 * nothing. The key then serves both as the cache name and, through FileOf, as the place on disk.
 * The root folder and the table of remembered existence answers are shared by all calls, and
 * changing the root empties the table.
 */
#include "engine/content/content_path.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace {
std::string& RootStorage() {
    static std::string root = KELVANE_CONTENT_DIR;
    return root;
}

// Path fields are checked at every load; the file system is asked once per file.
std::unordered_map<std::string, bool>& Known() {
    static std::unordered_map<std::string, bool> known;
    return known;
}

// Different spellings end in one key: with the prefix "templates", "ball", "ball.json" and
// "templates/ball" all give "templates/ball". A path that is only ".json" keeps its text, since
// cutting it would leave no name.
std::string WithPrefix(std::string path, const char* prefix) {
    constexpr const char* kExt = ".json";
    if (path.size() > 5 && path.compare(path.size() - 5, 5, kExt) == 0) path.resize(path.size() - 5);
    std::string p = std::string(prefix) + "/";
    if (path.compare(0, p.size(), p) == 0) return path;
    return p + path;
}
}  // namespace

const std::string& ContentPath::Root() { return RootStorage(); }

// FileOf adds its own slash, so "content//" is stored as "content"; a lone "/" stays. Remembered
// answers belong to the old folder and are dropped.
void ContentPath::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    RootStorage() = std::move(dir);
    ForgetFiles();
}

bool ContentPath::Check(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "the path is empty";
        return false;
    }
    if (path.size() > 512) {
        why = "the path is longer than 512 characters";
        return false;
    }
    if (path.front() == '/') {
        why = "the path must be relative to the content folder";
        return false;
    }
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is refused: for "a/" start becomes
    // 2, the size, and the last part is empty.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t end = slash == std::string::npos ? path.size() : slash;
        std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") {
            why = "the path has an empty, \".\" or \"..\" part";
            return false;
        }
        // Read as unsigned, because bytes of 0x80 and above could be negative as plain char and
        // would fail the 0x20 test.
        for (unsigned char ch : seg) {
            if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == ':' || ch == '*' || ch == '?' ||
                ch == '"' || ch == '<' || ch == '>' || ch == '|') {
                why = "the path has a character that is not allowed in file names";
                return false;
            }
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ContentPath::TemplateKey(const std::string& path) { return WithPrefix(path, "templates"); }

std::string ContentPath::AssetKey(const std::string& path) { return WithPrefix(path, "assets"); }

std::string ContentPath::SceneKey(const std::string& name) { return WithPrefix(name, "scenes"); }

std::string ContentPath::FileOf(const std::string& key) { return Root() + "/" + key + ".json"; }

bool ContentPath::Exists(const std::string& key) {
    // A missing file is remembered too, so one created later is seen only after ForgetFiles.
    auto [it, fresh] = Known().try_emplace(key, false);
    if (fresh) {
        std::error_code ec;
        it->second = std::filesystem::is_regular_file(FileOf(key), ec);
    }
    return it->second;
}

void ContentPath::ForgetFiles() { Known().clear(); }

bool ContentPath::ReadFile(const std::string& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "file not found";
        return false;
    }
    auto size = std::filesystem::file_size(file, ec);
    constexpr std::uintmax_t kMaxSize = 64u << 20;
    if (ec || size > kMaxSize) {
        why = ec ? "the file size cannot be read" : "the file is larger than 64 MiB";
        return false;
    }
    // C stdio, not a file stream: a stream sets up the C++ locale on its first use, about
    // half a megabyte of the standard library's pages that nothing else in a run needs.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        why = "the file cannot be opened";
        return false;
    }
    // The size was measured before opening: a file that has shrunk since fails as a short read,
    // with text already resized. An empty file succeeds with empty text.
    text.resize(static_cast<std::size_t>(size));
    if (std::fread(text.data(), 1, text.size(), in.get()) != text.size()) {
        why = "the file cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
