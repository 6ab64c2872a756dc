#pragma once
// A lever of the physics sandbox: while the screen is held it turns towards its raised
// angle, and it falls back when released. Kinematic, so it pushes what lies on it.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace kelvane {

class SandboxLever : public engine::Component {
public:
    ENGINE_COMPONENT(SandboxLever)
    void Visit(engine::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;

private:
    float _restAngle = 0.0f;      // degrees, world
    float _raisedAngle = 40.0f;   // degrees, world
    float _speed = 240.0f;        // degrees per second
    engine::Ref<engine::Rigidbody2D> _body;
    float _angle = 0.0f;
};

}  // namespace kelvane
