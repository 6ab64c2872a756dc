#pragma once
// LevelPlace: marks the place of the board in the game scene. Boards and their balls are
// created under the object that carries it.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class LevelPlace : public engine::Component {
public:
    ENGINE_COMPONENT(LevelPlace)
};

}  // namespace kelvane
