/*
 * Joins content-relative paths onto one process-wide root string, which SetRoot replaces and each
 * later Resolve reads afresh.
 */
#include "engine/render/media_path.h"

#include <utility>

namespace engine {

namespace {
std::string& RootStorage() {
#ifdef KELVANE_CONTENT_DIR
    static std::string root = KELVANE_CONTENT_DIR;
#else
    static std::string root = "content";
#endif
    return root;
}
}  // namespace

void MediaPath::SetRoot(std::string folder) {
    RootStorage() = std::move(folder);
}

const std::string& MediaPath::Root() {
    return RootStorage();
}

std::string MediaPath::Resolve(const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return {};
    if (relative.size() > 1 && relative[1] == ':') return {};  // a drive letter
    // Reject any ".." part, whichever separator surrounds it.
    std::size_t start = 0;
    // Tests the text between separators: "a/../b" yields "a" and then "..", which is refused,
    // while "a..b" is a single part and passes. After a trailing separator, start equals the size
    // and the last part is empty.
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return {};
        start = end + 1;
    }
    const std::string& root = Root();
    if (root.empty()) return relative;
    return root.back() == '/' ? root + relative : root + "/" + relative;
}

}  // namespace engine
