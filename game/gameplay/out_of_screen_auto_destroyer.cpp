/*
 * Destroys its owner once the position, projected through the camera cached at Awake, passes Limit
 * on either axis; without a camera the object stays.
 */
#include "game/gameplay/out_of_screen_auto_destroyer.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(OutOfScreenAutoDestroyer);

void OutOfScreenAutoDestroyer::Awake() { _camera.Reset(engine::Camera::Main()); }

void OutOfScreenAutoDestroyer::Update() {
    const engine::Camera* camera = _camera.Get();
    if (!camera) return;
    const engine::Vector2 vp = camera->WorldToViewportPoint(GetTransform().Position());
    // Viewport (1.05, 0.5) stays, (0.5, -1.2) goes.
    if (std::fabs(vp.x) > Limit || std::fabs(vp.y) > Limit) engine::SceneObject::Destroy(&Owner());
}

}  // namespace kelvane
