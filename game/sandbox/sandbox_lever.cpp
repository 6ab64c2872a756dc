/*
 * Turns a body between two angles while the pointer is held or released. Awake caches the body and
 * the starting angle; each fixed step advances that angle and passes it to the body.
 */
#include "game/sandbox/sandbox_lever.h"

#include "engine/content/field_visitor.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(SandboxLever);

void SandboxLever::Visit(engine::FieldVisitor& v) {
    v.Field("_restAngle", _restAngle);
    v.Field("_raisedAngle", _raisedAngle);
    v.Field("_speed", _speed);
}

void SandboxLever::Awake() {
    _body = GetComponent<engine::Rigidbody2D>();
    _angle = _restAngle;
}

void SandboxLever::FixedUpdate() {
    if (!_body) return;
    float target = engine::Input::PointerHeld() ? _raisedAngle : _restAngle;
    // At 240 degrees per second and a 0.02 s step this moves 4.8 degrees, so a 40 degree swing
    // takes nine steps, the last one shortened to land on the target.
    _angle = engine::mathf::MoveTowards(_angle, target, _speed * engine::Time::FixedDeltaTime());
    _body->MoveRotation(_angle);
}

}  // namespace kelvane
