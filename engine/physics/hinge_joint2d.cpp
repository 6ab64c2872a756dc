/*
 * Keeps a Box2D revolute joint matching the component's settings while it is enabled. TryCreate is
 * the one place that makes the joint, and it gives up without harm while a needed body is absent
 * or inactive, so it can be called again. Settings that are fixed at creation destroy and remake
 * the joint; limits and motor are changed on the live one. The other methods reach it through
 * Joint(), which hides a pointer left from an earlier world generation.
 */
#include "engine/physics/hinge_joint2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/content/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HingeJoint2D);

HingeJoint2D::~HingeJoint2D() {
    // A joint of an earlier generation is not destroyed here, because the present world does not
    // own it.
    if (Joint()) PhysicsWorld::Box2D().DestroyJoint(_joint);
    _joint = nullptr;
}

b2RevoluteJoint* HingeJoint2D::Joint() const {
    return (_joint && _generation == PhysicsWorld::Generation()) ? _joint : nullptr;
}

// Destroys nothing, so it is for a joint that Box2D has removed or is removing itself. Anchor and
// reference angle stay for the next TryCreate.
void HingeJoint2D::ForgetJoint() {
    _joint = nullptr;
}

void HingeJoint2D::OnEnable() {
    // Must be set before TryCreate, which refuses otherwise. While it is false, setters only store
    // their values.
    _inPlay = true;
    PhysicsWorld::AddHinge(this);
    TryCreate();
}

void HingeJoint2D::OnDisable() {
    _inPlay = false;
    PhysicsWorld::RemoveHinge(this);
    DestroyJoint();
}

void HingeJoint2D::DestroyJoint() {
    if (b2RevoluteJoint* j = Joint()) PhysicsWorld::Box2D().DestroyJoint(j);
    _joint = nullptr;
}

bool HingeJoint2D::TryCreate() {
    if (Joint()) return true;
    _joint = nullptr;
    if (!_inPlay) return false;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own) {
        // The flag keeps repeated attempts from filling the log with the same error.
        if (!_reportedMissingBody)
            Log::Error("HingeJoint2D on '" + Name() + "' needs a Rigidbody2D on its object");
        _reportedMissingBody = true;
        return false;
    }
    if (!own->IsActiveAndEnabled()) return false;
    // A connected body that was set and is gone leaves the joint broken, not pinned to the
    // world in its place.
    if (_connectedBody.Raw() && !_connectedBody) return false;
    Rigidbody2D* other = _connectedBody.Get();
    if (other && !other->IsActiveAndEnabled()) return false;
    b2Body* bodyB = own->EnsureBody();
    b2Body* bodyA = other ? other->EnsureBody() : PhysicsWorld::GroundBody();
    if (!bodyA || !bodyB) return false;
    if (bodyA == bodyB) {
        if (!_reportedMissingBody)
            Log::Error("HingeJoint2D on '" + Name() + "' is connected to its own body");
        _reportedMissingBody = true;
        return false;
    }
    // The anchors come from the transforms but are converted with the bodies' poses, so both must
    // agree before any is read.
    own->SyncFromTransform();
    if (other) other->SyncFromTransform();

    const Vector2 worldAnchor = GetTransform().TransformPoint(_anchor);
    // Worked out once, so that a rebuild does not move the pivot to wherever the bodies have
    // drifted. With unrotated, unscaled objects at (3,0) and (5,0), anchor (1,0) lies at world
    // (4,0) and the connected anchor becomes (-1,0).
    if (_autoConfigureConnectedAnchor && !_anchorResolved)
        _connectedAnchor =
            other ? other->GetTransform().InverseTransformPoint(worldAnchor) : worldAnchor;
    _anchorResolved = true;
    const Vector2 worldConnected =
        other ? other->GetTransform().TransformPoint(_connectedAnchor) : _connectedAnchor;
    // The angle between the bodies at the first creation stays the zero of limits and JointAngle.
    // If it was 20 degrees, a joint remade at 50 degrees reads 30, not 0.
    if (!_hasReference) {
        _referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
        _hasReference = true;
    }

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint({worldConnected.x, worldConnected.y});
    def.localAnchorB = bodyB->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    def.referenceAngle = _referenceAngle;
    def.collideConnected = _enableCollision;
    def.enableLimit = _useLimits;
    // Sorted again because Visit exposes both fields directly, without the ordering done by
    // SetLimits.
    def.lowerAngle = std::min(_lowerAngle, _upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(_lowerAngle, _upperAngle) * kDeg2Rad;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motorSpeed * kDeg2Rad;
    def.maxMotorTorque = _maxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _joint = static_cast<b2RevoluteJoint*>(PhysicsWorld::Box2D().CreateJoint(&def));
    _generation = PhysicsWorld::Generation();
    return true;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    // The second test lets the call through when the old body is gone, even if the new one has the
    // same address.
    if (_connectedBody.Raw() == body && (!body || _connectedBody)) return;
    DestroyJoint();
    _connectedBody.Reset(body);
    // Anchor and angle were relative to the former partner, so both are worked out anew.
    _anchorResolved = false;
    _hasReference = false;
    TryCreate();
}

void HingeJoint2D::SetAnchor(Vector2 local) {
    _anchor = local;
    DestroyJoint();
    _anchorResolved = false;
    TryCreate();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 point) {
    _connectedAnchor = point;
    // Otherwise the next SetAnchor would overwrite the point given here.
    _autoConfigureConnectedAnchor = false;
    DestroyJoint();
    _anchorResolved = true;
    TryCreate();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    if (_enableCollision == on) return;
    _enableCollision = on;
    // Box2D takes this setting only from the joint's definition, so the joint is remade.
    DestroyJoint();
    TryCreate();
}

void HingeJoint2D::SetUseLimits(bool on) {
    _useLimits = on;
    if (b2RevoluteJoint* j = Joint()) j->EnableLimit(on);
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
    _lowerAngle = std::min(lowerDegrees, upperDegrees);
    _upperAngle = std::max(lowerDegrees, upperDegrees);
    if (b2RevoluteJoint* j = Joint()) {
        j->SetLimits(_lowerAngle * kDeg2Rad, _upperAngle * kDeg2Rad);
        // Sleeping bodies are not simulated, so they are woken for the new limits to act.
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetUseMotor(bool on) {
    _useMotor = on;
    if (b2RevoluteJoint* j = Joint()) j->EnableMotor(on);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
    _motorSpeed = degreesPerSecond;
    if (b2RevoluteJoint* j = Joint()) j->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void HingeJoint2D::SetMaxMotorTorque(float torque) {
    _maxMotorTorque = std::max(0.0f, torque);
    if (b2RevoluteJoint* j = Joint()) j->SetMaxMotorTorque(_maxMotorTorque);
}

float HingeJoint2D::JointAngle() const {
    b2RevoluteJoint* j = Joint();
    // Without a joint the result is 0, the same as for a joint at its reference angle.
    return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::JointSpeed() const {
    b2RevoluteJoint* j = Joint();
    return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

void HingeJoint2D::Visit(FieldVisitor& v) {
    v.Field("connectedBody", _connectedBody);
    v.Field("anchor", _anchor);
    v.Field("connectedAnchor", _connectedAnchor);
    v.Field("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    v.Field("enableCollision", _enableCollision);
    v.Field("useLimits", _useLimits);
    v.Field("lowerAngle", _lowerAngle);
    v.Field("upperAngle", _upperAngle);
    v.Field("useMotor", _useMotor);
    v.Field("motorSpeed", _motorSpeed);
    v.Field("maxMotorTorque", _maxMotorTorque);
}

}  // namespace engine
