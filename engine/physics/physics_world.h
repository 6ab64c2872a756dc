#pragma once
// PhysicsWorld: the owner of the Box2D world, the fixed step and the physics queries.
//
// World units are metres, angles on the engine side are degrees, gravity (0, -9.81) m/s^2.
// The Box2D world is created on first use and registers a World FixedStep hook, so every
// fixed step of World::Frame runs, after the components' FixedUpdate:
//   1. SyncTransforms(): a body (or a body-less collider) whose transform was moved from
//      code since the last step is teleported there, keeping its velocity; a collider whose
//      scale (or placement under its body) changed gets its shapes rebuilt; missing hinge
//      joints are made.
//   2. Pending MovePosition/MoveRotation calls become velocities for this one step.
//   3. b2World::Step(dt, VelocityIterations(), PositionIterations()). Contacts are only
//      recorded inside Box2D's callbacks; no engine code runs during the step.
//   4. The transforms of awake moving bodies follow their bodies.
//   5. The contact notices recorded in the step are delivered (see contact_recorder.h).
// So a transform written by game code always wins over the body at the next step; an
// explicit Rigidbody2D::SetPosition teleports at once.
//
// World::Reset() drops the physics hook, and with it the Box2D world: every body is gone
// and the next use starts a fresh world with the default settings.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit2d.h"

class b2World;
class b2Body;
class b2DestructionListener;

namespace engine {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class ContactRecorder;
struct BodyStepState;

class PhysicsWorld {
public:
    /// The Box2D world, created (with the step hook) on first use.
    static b2World& Box2D();
    /// True while a Box2D world exists.
    static bool Exists();

    /// Runs one fixed step of dt seconds (the hook passes Time::FixedDeltaTime()). Calls
    /// made while a step or its notices run are refused with a logged error.
    static void Step(float dt);
    /// Destroys the Box2D world and forgets every body. For tests; live components keep
    /// no shapes afterwards, so call it once the objects are gone.
    static void Reset();
    /// Teleports moved bodies to their transforms and rebuilds rescaled shapes now (the
    /// step and the queries do this themselves).
    static void SyncTransforms();

    /// Gravity (m/s^2), (0, -9.81) by default.
    static Vector2 Gravity();
    static void SetGravity(Vector2 gravity);
    /// Solver iterations per step: velocity 8 and position 3 by default.
    static int VelocityIterations();
    static void SetVelocityIterations(int n);
    static int PositionIterations();
    static void SetPositionIterations(int n);
    /// Steps run since the world was created.
    static std::int64_t StepCount();
    /// True while Box2D steps or the step's notices are delivered.
    static bool InStep();
    /// Calls before() just before each b2World::Step (the moves from code applied) and
    /// after() just after it (no notice delivered yet), for tools that copy or check the
    /// world; they must not change it. Empty functions call nothing; a reset (Reset(),
    /// World::Reset()) clears them.
    static void SetStepWatch(std::function<void()> before, std::function<void()> after);

    // Queries. They see the colliders in their current places (moved transforms included);
    // triggers take part unless hitTriggers is false.

    /// The first collider along the ray from origin in direction (any length) up to
    /// distance metres.
    static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction,
                                               float distance = 1.0e4f, bool hitTriggers = true);
    /// Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = 1.0e4f, bool hitTriggers = true);
    /// A collider whose shape contains the world point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, bool hitTriggers = true);
    /// Every collider whose shape contains the point.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, bool hitTriggers = true);
    /// A collider whose shape overlaps the circle (centre, radius in m), or nullptr.
    static Collider2D* OverlapCircle(Vector2 center, float radius, bool hitTriggers = true);
    /// Every collider overlapping the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     bool hitTriggers = true);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class ContactRecorder;

    /// Identifies the current Box2D world; a body pointer taken under another one is stale.
    static std::uint64_t Generation() { return s_generation; }
    static inline std::uint64_t s_generation = 1;  // raised by ResetState()
    /// Forgets the Box2D world, its bodies and settings, and starts a new generation.
    static void ResetState();
    /// Lives in the step hook: dropping the hook resets the physics world.
    struct HookSentinel;
    /// Counts b2World::Step calls; raised just before each one.
    static std::uint64_t StepSerial();
    /// The static body at the origin that world-anchored joints hang on.
    static b2Body* GroundBody();
    static ContactRecorder& Contacts();
    /// Lists the body of rb (made just now) and returns its step state, to be filled in.
    static BodyStepState& AddBody(Rigidbody2D* rb);
    /// The step state of the listed body at slot; valid until a body is added or removed.
    static BodyStepState& StepState(std::size_t slot);
    /// The listed bodies' step states (the list's storage, kept up to date as it changes).
    static inline BodyStepState* s_bodyStates = nullptr;
    static void RemoveBody(Rigidbody2D* rb);
    static void AddCollider(Collider2D* c);
    static void RemoveCollider(Collider2D* c);
    static void AddHinge(HingeJoint2D* h);
    static void RemoveHinge(HingeJoint2D* h);
    /// Hears from Box2D when a joint or shape goes together with its body.
    class DestructionListener;
    static b2DestructionListener* Destruction();
    /// The physics world's state: the Box2D world, the settings and the registries.
    struct State;
    static State& S();
    /// Teleports moved bodies, looks at moved colliders and makes waiting joints.
    /// In the step (kStep), also lists the bodies with moves.
    template <bool kStep>
    static void SyncWorld(State& s);
    /// Lists the bodies with moves again, in slot order.
    static void ListMovers(State& s);
    /// Rebuilds or moves the colliders found moved (the step's list of them).
    static void CheckColliders();
    /// Makes the hinge joints that wait for their bodies.
    static void CreateHinges();
    /// Makes the world and its step hook when there is none (or the hook was dropped).
    static b2World& EnsureWorld();
};

}  // namespace engine
