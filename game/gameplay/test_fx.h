#pragma once
// TestFX: restarts a particle system whenever the component is disabled, so an effect
// shown again later begins with a fresh burst.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleSystem;
}

namespace kelvane {

class TestFX : public engine::Component {
public:
    ENGINE_COMPONENT(TestFX)

    void Visit(engine::FieldVisitor& v) override;
    /// Clears the particle system and plays it from the start.
    void OnDisable() override;

private:
    engine::Ref<engine::ParticleSystem> _ps;
};

}  // namespace kelvane
