#pragma once
// ILevel: the common face of board kinds. Boards use Level itself; nothing implements this
// beyond LevelBase yet.

namespace kelvane {

class ILevel {
public:
    virtual ~ILevel() = default;
};

}  // namespace kelvane
