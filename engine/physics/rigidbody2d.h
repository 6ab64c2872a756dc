#pragma once
// Rigidbody2D: puts its object under the control of the physics simulation.
//
// The Box2D body is made when the component is first enabled, at the object's world
// position and rotation, and destroyed with the component. While the component is disabled
// or its object inactive, or Simulated() is false, the body and its colliders are out of
// the simulation (their contacts end with exit notices) but keep their state.
// Every collider on the object and on its children without a nearer Rigidbody2D belongs
// to this body. After each step the object's transform follows the body; writing the
// transform from code teleports the body at the next step (see physics_world.h).
// A moving body should not be the child of another moving body.
#include <cstdint>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/body_step_state.h"
#include "engine/physics/physics_world.h"

class b2Body;

namespace engine {

class Collider2D;

/// How the simulation treats a body.
enum class RigidbodyType2D {
    Dynamic = 0,    ///< moved by gravity, forces and contacts
    Kinematic = 1,  ///< moved only by its velocity; pushes dynamic bodies, is not pushed
    Static = 2,     ///< does not move in the simulation
};

/// How AddForce applies its vector.
enum class ForceMode2D {
    Force = 0,    ///< a force in newtons, acting over the next step
    Impulse = 1,  ///< an impulse in newton-seconds, changing the velocity at once
};

class Rigidbody2D : public Component {
public:
    ENGINE_COMPONENT(Rigidbody2D)
    ~Rigidbody2D() override;

    /// Dynamic by default.
    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    /// When false the body is left out of the simulation: it neither moves nor touches.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    /// Linear velocity of the centre of mass (m/s).
    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    /// Angular velocity (degrees per second, counter-clockwise).
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Pushes the centre of mass; ignored unless the body is dynamic and simulated.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point (m), which may also turn the body.
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body: a torque in N*m, or an angular impulse in kg*m^2/s.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Mass (kg): from the colliders' densities and areas, unless set.
    float Mass() const;
    /// Overrides the mass (kg); 0 returns to the mass from the colliders.
    void SetMass(float kg);
    /// Rotational inertia about the centre of mass (kg*m^2).
    float Inertia() const;
    /// World position of the centre of mass (m).
    Vector2 WorldCenterOfMass() const;

    /// Multiplier of gravity for this body; 1 by default.
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// Linear damping (1/s); 0 by default.
    float LinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    /// Angular damping (1/s); 0.05 by default.
    float AngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);
    /// When true the body never turns.
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    /// Continuous collision against other moving bodies too, for small fast bodies.
    bool IsBullet() const { return _bullet; }
    void SetBullet(bool bullet);

    /// The body's world position (m): its origin, which is the object's position.
    Vector2 Position() const;
    /// Teleports the body and its object at once, keeping the velocity.
    void SetPosition(Vector2 world);
    /// The body's world rotation (degrees).
    float Rotation() const;
    /// Teleports the body's rotation at once.
    void SetRotation(float degrees);
    /// Moves the body to the point through the next step, pushing what is in the way; the
    /// last call before a step counts. A kinematic body arrives exactly.
    void MovePosition(Vector2 world) {
        _moveTarget = world;
        _movePositionPending = true;
        NoteMove();
    }
    /// Turns the body to the angle (degrees) through the next step, the short way round,
    /// so a turning lever pushes a ball instead of jumping through it. The last call
    /// before a step counts. A kinematic body arrives exactly.
    void MoveRotation(float degrees) {
        _moveRotationTarget = degrees;
        _moveRotationPending = true;
        NoteMove();
    }

    /// False while the body sleeps (at rest, not simulated until something wakes it).
    bool IsAwake() const;
    void WakeUp();

    /// The Box2D body; nullptr until the component is first enabled. Its type and enabled
    /// flag are this component's to set (BodyType, Simulated), as the step keeps a copy.
    b2Body* Body() const;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;
    friend class HingeJoint2D;

    /// Makes the body if it does not exist yet; returns it.
    b2Body* EnsureBody();
    /// The body when it belongs to the current Box2D world.
    b2Body* Live() const;
    void DestroyBody(bool notify);
    /// Puts the body in or out of the simulation as the flags say.
    void ApplyEnabled();
    void ApplyMass();
    /// Attaches the colliders in this subtree that belong to this body.
    void AdoptColliders();
    /// Teleports the body to its transform when the transform was moved since they agreed.
    void SyncFromTransform();
    /// The step's part of that, for a transform whose change count (just read: changes)
    /// differs from state's.
    void SyncMovedTransform(BodyStepState& state, std::uint64_t changes);
    /// Marks the colliders on this object (whose transform is t) whose shapes fit t at its
    /// change count `changes` and world scale `scale` as checked there.
    void SettleColliders(const Transform& t, std::uint64_t changes, Vector2 scale);
    /// Writes the body's placement after a step (world m, degrees) to the transform and
    /// remembers it in state; the step calls it for a live, enabled, non-static body that
    /// moved.
    void WriteTransform(BodyStepState& state, Vector2 position, float degrees);
    /// Turns the pending MovePosition/MoveRotation into velocities for a step of dt seconds;
    /// the step calls it for the bodies whose state says they may have moves.
    void BeginMoves(BodyStepState& state, float dt);
    /// A static body's moves: it is put in place at once (pos, rot: which were asked for).
    void MoveStatic(bool pos, bool rot);
    /// After the step: a moved kinematic body lands exactly and the velocities come back;
    /// state forgets the moves when none is left.
    void EndMoves(BodyStepState& state);
    /// Tells the step that a move is pending. Inline: a lever asks for a turn every frame.
    void NoteMove() {
        if (_body && _generation == PhysicsWorld::Generation())
            PhysicsWorld::s_bodyStates[_slot].moves = true;
    }
    void ForgetBody();
    /// Copies the live body's enabled flag and type into its step state; called after
    /// every change of either.
    void NoteInPlay();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    float _mass = 0.0f;  // 0: from the colliders
    float _gravityScale = 1.0f;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.05f;
    bool _fixedRotation = false;
    bool _bullet = false;
    Vector2 _velocity;              // kept while there is no body
    float _angularVelocity = 0.0f;  // degrees per second, kept while there is no body

    b2Body* _body = nullptr;
    std::uint64_t _generation = 0;
    std::size_t _slot = static_cast<std::size_t>(-1);
    bool _inPlay = false;  // between OnEnable and OnDisable
    bool _gone = false;    // OnDestroy ran: colliders look past this body
    std::vector<Collider2D*> _colliders;

    bool _movePositionPending = false;
    bool _moveRotationPending = false;
    Vector2 _moveTarget;
    float _moveRotationTarget = 0.0f;  // degrees
    bool _movePosActive = false;       // a move runs in the current step
    bool _moveRotActive = false;
    Vector2 _moveEndPos;
    float _moveEndAngle = 0.0f;  // radians
    Vector2 _savedVelocity;
    float _savedAngularVelocity = 0.0f;  // radians per second
};

}  // namespace engine
