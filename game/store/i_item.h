#pragma once
// IItem: anything with an id and a picture.
#include <string>

namespace engine {
class Sprite;
}

namespace kelvane {

class IItem {
public:
    virtual ~IItem() = default;
    /// Unique key of the item.
    virtual const std::string& Id() const = 0;
    /// Picture of the item; nullptr when none.
    virtual const engine::Sprite* Sprite() const = 0;
};

}  // namespace kelvane
