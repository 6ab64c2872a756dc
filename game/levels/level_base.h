#pragma once
// LevelBase: an empty component base of board kinds, implementing ILevel.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "game/levels/i_level.h"

namespace kelvane {

class LevelBase : public engine::Component, public ILevel {
public:
    ENGINE_COMPONENT(LevelBase)
};

}  // namespace kelvane
