#pragma once
// Where the renderer finds the sprite images and fonts that content names.
#include <string>

namespace engine {

/// The content folder that sprite and font paths are relative to.
class MediaPath {
public:
    /// Sets the content folder; the build's content folder until changed.
    static void SetRoot(std::string folder);
    /// The content folder.
    static const std::string& Root();
    /// The file for a content-relative path ("sprites/ball.png"). Empty when the path is
    /// empty, absolute, or has a ".." part, so authored data cannot reach outside the folder.
    static std::string Resolve(const std::string& relative);
};

}  // namespace engine
