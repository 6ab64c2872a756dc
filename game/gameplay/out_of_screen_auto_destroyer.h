#pragma once
// OutOfScreenAutoDestroyer: removes its object once it is far outside the main camera's
// view: when the absolute viewport x or y of its position exceeds 1.1. Being absolute, the
// margin is 0.1 of the view past the right and top edges but 1.1 views past the left and
// bottom edges.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace kelvane {

class OutOfScreenAutoDestroyer : public engine::Component {
public:
    ENGINE_COMPONENT(OutOfScreenAutoDestroyer)

    /// Viewport coordinate beyond which (in absolute value) the object goes.
    static constexpr float Limit = 1.1f;

    /// Caches the main camera.
    void Awake() override;
    /// Checks the position against the cached camera's view.
    void Update() override;

private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace kelvane
