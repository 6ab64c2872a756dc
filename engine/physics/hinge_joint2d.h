#pragma once
// HingeJoint2D: pins the body of its object to a connected body (or to the world) at one
// point, around which it turns freely, within angle limits, or driven by a motor.
//
// The object needs a Rigidbody2D. The joint is made when the component is enabled and
// both bodies exist, and removed when it is disabled or either body goes. The joint angle
// is this body's rotation relative to the connected one, counted from the relative
// rotation when the joint was first made (so 0 at the start, counter-clockwise positive).
#include <cstdint>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2RevoluteJoint;

namespace engine {

class Rigidbody2D;

class HingeJoint2D : public Component {
public:
    ENGINE_COMPONENT(HingeJoint2D)
    ~HingeJoint2D() override;

    /// The body hinged to; empty pins the object to a fixed point in the world.
    Rigidbody2D* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    /// The hinge point in this object's local space (m).
    Vector2 Anchor() const { return _anchor; }
    void SetAnchor(Vector2 local);
    /// The hinge point in the connected body's local space, or in the world without one.
    Vector2 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 point);
    /// When true (the default) the connected anchor is taken from the anchor when the joint
    /// is first made, so the object stays where it was placed.
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on) { _autoConfigureConnectedAnchor = on; }
    /// Whether the two hinged bodies collide with each other; false by default.
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);

    /// Whether the joint angle is kept within [LowerAngle, UpperAngle]; switchable in play.
    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool on);
    /// Limits of the joint angle (degrees).
    float LowerAngle() const { return _lowerAngle; }
    float UpperAngle() const { return _upperAngle; }
    /// Sets both limits (degrees); they are put in order when swapped.
    void SetLimits(float lowerDegrees, float upperDegrees);

    /// Whether the motor drives the joint.
    bool UseMotor() const { return _useMotor; }
    void SetUseMotor(bool on);
    /// The speed the motor aims at (degrees per second).
    float MotorSpeed() const { return _motorSpeed; }
    void SetMotorSpeed(float degreesPerSecond);
    /// The largest torque the motor may apply (N*m); 10000 by default.
    float MaxMotorTorque() const { return _maxMotorTorque; }
    void SetMaxMotorTorque(float torque);

    /// The joint angle (degrees); 0 without a joint.
    float JointAngle() const;
    /// The joint's turning speed (degrees per second); 0 without a joint.
    float JointSpeed() const;
    /// The relative rotation the joint angle counts from (degrees).
    float ReferenceAngle() const { return _referenceAngle * kRad2Deg; }
    /// The Box2D joint; nullptr while there is none.
    b2RevoluteJoint* Joint() const;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    /// Makes the joint when possible; true when one exists afterwards.
    bool TryCreate();
    void DestroyJoint();
    void ForgetJoint();

    Ref<Rigidbody2D> _connectedBody;
    Vector2 _anchor;
    Vector2 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;
    bool _useLimits = false;
    float _lowerAngle = 0.0f;
    float _upperAngle = 0.0f;
    bool _useMotor = false;
    float _motorSpeed = 0.0f;
    float _maxMotorTorque = 10000.0f;

    bool _inPlay = false;
    b2RevoluteJoint* _joint = nullptr;
    std::uint64_t _generation = 0;
    bool _hasReference = false;
    bool _anchorResolved = false;
    bool _reportedMissingBody = false;
    float _referenceAngle = 0.0f;  // radians
};

}  // namespace engine
