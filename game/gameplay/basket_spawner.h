#pragma once
// BasketSpawner: a marker that boards may carry where the basket stands; nothing reads it.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class BasketSpawner : public engine::Component {
public:
    ENGINE_COMPONENT(BasketSpawner)
};

}  // namespace kelvane
