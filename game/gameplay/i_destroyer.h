#pragma once
// IDestroyer: a hazard that reports hitting the ball.
#include "engine/core/event.h"

namespace kelvane {

class IDestroyer {
public:
    virtual ~IDestroyer() = default;
    /// Raised when the hazard hits the ball. Subscribe to add a handler; the list belongs to
    /// the hazard.
    virtual engine::Event<>& OnDestroyAction() = 0;
};

}  // namespace kelvane
