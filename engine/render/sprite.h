#pragma once
// Sprite: an image of the content folder named by its path, as settings records refer to a
// picture ("sprites/skins/red.png"; see SpriteRenderer for how paths are read).
#include <string>
#include <utility>

namespace engine {

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::string contentPath) : _path(std::move(contentPath)) {}

    /// The image's path relative to the content folder; empty for none.
    const std::string& Path() const { return _path; }
    void SetPath(std::string contentPath) { _path = std::move(contentPath); }
    /// The path as a field, for records that declare it.
    std::string& PathField() { return _path; }
    bool Empty() const { return _path.empty(); }

private:
    std::string _path;
};

}  // namespace engine
