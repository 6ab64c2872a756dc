#pragma once
// A hinged part held by its limits until something hits it; then the limits come off and
// it spins freely.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace kelvane {

class SpinOnHit : public engine::Component {
public:
    ENGINE_COMPONENT(SpinOnHit)
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// True once it was hit and spins.
    bool Released() const { return _released; }

private:
    bool _released = false;
};

}  // namespace kelvane
