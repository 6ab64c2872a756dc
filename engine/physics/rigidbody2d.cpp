/*
 * Keeps a Box2D body and its object's transform in agreement, through the component's lifecycle
 * and through the physics step. The settings live in the fields and are copied to the body while
 * there is one, so they outlast it. A transform moved from code is noticed by comparing its change
 * count with the one remembered in the body's BodyStepState. Around a step, BeginMoves turns
 * pending moves into velocities, WriteTransform copies the result to the transform and EndMoves
 * restores the velocities. Live tells whether the body pointer may still be used.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/pose2d.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {

// A value outside the enum also gives a dynamic body, as the return after the switch takes
// whatever no case returned.
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

// A moved body must wake what rests on it, or a sleeping ball would hang in the air.
void WakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Normally OnDestroy has removed the body; this covers teardown without the lifecycle.
    if (Live()) {
        ContactRecorder& rec = PhysicsWorld::Contacts();
        rec.PushSilent();
        // Passing false also keeps the colliders from being attached to another body during
        // teardown.
        DestroyBody(false);
        rec.PopSilent();
    }
}

// The pointer counts only while the generation saved at creation equals the world's. A body from
// an earlier generation went with its world, so the pointer must pass this test before it is
// dereferenced.
b2Body* Rigidbody2D::Live() const {
    return (_body && _generation == PhysicsWorld::Generation()) ? _body : nullptr;
}

// Clears this component's record only. It calls neither Box2D nor the colliders, so it also suits
// a pointer whose world is already gone.
void Rigidbody2D::ForgetBody() {
    _body = nullptr;
    _slot = static_cast<std::size_t>(-1);
    _colliders.clear();
    _movePosActive = _moveRotActive = false;
}

b2Body* Rigidbody2D::Body() const {
    return Live();
}

// Lifecycle -------------------------------------------------------------------

void Rigidbody2D::OnEnable() {
    // Set first, because EnsureBody creates the body enabled only if this flag is already true.
    _inPlay = true;
    EnsureBody();
    SyncFromTransform();  // the object may have been moved while it was inactive
    // Comes after the sync, so that a body kept through OnDisable returns to the simulation at the
    // object's present place and not at its old one.
    ApplyEnabled();
    AdoptColliders();
}

void Rigidbody2D::OnDisable() {
    _inPlay = false;
    ApplyEnabled();
}

void Rigidbody2D::OnDestroy() {
    // Set before the body goes: DestroyBody sends the colliders to look for another body, and
    // EnsureBody must not make this one again.
    _gone = true;
    DestroyBody(true);
}

// Returns the live body or builds one from the fields and the transform; gives nullptr once
// OnDestroy has run. A pointer left from an earlier world is forgotten first.
b2Body* Rigidbody2D::EnsureBody() {
    if (b2Body* b = Live()) return b;
    if (_body) ForgetBody();
    if (_gone) return nullptr;
    b2World& w = PhysicsWorld::Box2D();
    const Transform& t = GetTransform();
    b2BodyDef def;
    def.type = ToB2(_bodyType);
    def.position = B2(t.Position());
    def.angle = t.Rotation() * kDeg2Rad;
    def.linearVelocity = B2(_velocity);
    def.angularVelocity = _angularVelocity * kDeg2Rad;
    def.linearDamping = _linearDamping;
    def.angularDamping = _angularDamping;
    def.gravityScale = _gravityScale;
    def.fixedRotation = _fixedRotation;
    def.bullet = _bullet;
    def.enabled = _simulated && _inPlay;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = w.CreateBody(&def);
    _generation = PhysicsWorld::Generation();
    BodyStepState& state = PhysicsWorld::AddBody(this);
    // Records the placement the body was made at, so that SyncFromTransform finds nothing to do
    // until the transform changes again.
    state.syncedPos = t.Position();
    state.syncedRot = t.Rotation();
    state.syncedChanges = t.ChangeCount();
    NoteInPlay();
    return _body;
}

void Rigidbody2D::NoteInPlay() {
    if (b2Body* b = Live())
        PhysicsWorld::StepState(_slot).inPlay = b->IsEnabled() && b->GetType() != b2_staticBody;
}

// Detaches the colliders, saves the velocities and only then destroys the body, since the
// velocities can't be read afterwards. Without a live body there is just the record to clear.
void Rigidbody2D::DestroyBody(bool notify) {
    b2Body* b = Live();
    if (!b) {
        ForgetBody();
        return;
    }
    // A copy held in Refs: the loops stay valid if _colliders changes meanwhile, and a collider
    // destroyed on the way reads empty and is skipped.
    std::vector<Ref<Collider2D>> attached(_colliders.begin(), _colliders.end());
    for (auto& c : attached)
        if (c) c->Detach(notify);
    // Kept so that Velocity still has an answer without a body, and a body made later starts with
    // the same motion.
    _velocity = V(b->GetLinearVelocity());
    _angularVelocity = b->GetAngularVelocity() * kRad2Deg;
    PhysicsWorld::RemoveBody(this);
    PhysicsWorld::Box2D().DestroyBody(b);  // its joints go too and are told so
    ForgetBody();
    if (!notify) return;
    // Colliders that stay in play (only this component went) move to the next body up.
    for (auto& c : attached)
        if (c && c->_inPlay && !c->Attached()) c->Attach();
}

void Rigidbody2D::ApplyEnabled() {
    b2Body* b = Live();
    if (!b) return;
    // Both flags must hold: SetSimulated(true) on a disabled component leaves the body off until
    // OnEnable.
    const bool on = _simulated && _inPlay;
    if (b->IsEnabled() == on) return;
    b->SetEnabled(on);  // switching off ends the body's contacts
    NoteInPlay();
    if (!on) PhysicsWorld::Contacts().DeliverImmediate();
}

void Rigidbody2D::AdoptColliders() {
    // Gathered as Refs before any is attached, so a collider destroyed while others are handled
    // reads as null and is passed over.
    std::vector<Ref<Collider2D>> found;
    for (Collider2D* c : Owner().GetComponentsInChildren<Collider2D>(false)) found.emplace_back(c);
    for (auto& r : found) {
        Collider2D* c = r.Get();
        if (!c || !c->_inPlay || c->FindRigidbody() != this) continue;
        if (!c->Attached())
            c->Attach();
        else if (c->_rigidbody != this)
            c->Rebuild();  // it was on a static body or a farther one; move it here
    }
}

// Makes the body weigh _mass while keeping the mass distribution of its shapes. It has to run
// again after each Box2D call that recomputes the mass from the shapes, or the override is lost.
void Rigidbody2D::ApplyMass() {
    b2Body* b = Live();
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts from the shapes' own mass every time, so that an earlier override is not scaled
    // again. With _mass at 0 this is already the final result.
    b->ResetMassData();
    if (_mass <= 0.0f) return;
    b2MassData md;
    b->GetMassData(&md);
    // Box2D gives the inertia about the body's origin, so the part due to the centre's offset is
    // taken off before scaling and added back for the new mass. With mass 2, I 3 and c2 1, the
    // centre inertia is 1; a _mass of 4 doubles it to 2 and adds 4 * 1, giving 6.
    const float c2 = b2Dot(md.center, md.center);
    const float centreInertia = md.I - md.mass * c2;
    md.I = (md.mass > 0.0f ? centreInertia * (_mass / md.mass) : 0.0f) + _mass * c2;
    md.mass = _mass;
    b->SetMassData(&md);
}

void Rigidbody2D::Visit(FieldVisitor& v) {
    v.Field("bodyType", _bodyType);
    v.Field("simulated", _simulated);
    v.Field("mass", _mass);
    v.Field("gravityScale", _gravityScale);
    v.Field("linearDamping", _linearDamping);
    v.Field("angularDamping", _angularDamping);
    v.Field("fixedRotation", _fixedRotation);
    v.Field("bullet", _bullet);
}

// Step ------------------------------------------------------------------------

// Inlined into its two callers: it runs at most steps, mostly for a single collider.
[[gnu::always_inline]] inline void Rigidbody2D::SettleColliders(const Transform& t,
                                                                std::uint64_t changes,
                                                                Vector2 scale) {
    // Collider2D::CheckPlacement's test for a collider on the body's own object: its shapes
    // stay while its scale is the one they were built in (a NaN scale never is). Done here,
    // where the transform was just read, so that the step's check finds nothing to look at
    // for it; the same change count means the same placement, so the answer still holds then.
    for (Collider2D* c : _colliders)
        if (c->_checkedChanges != changes && &c->GetTransform() == &t && !(scale != c->_builtScale))
            c->_checkedChanges = changes;
}

void Rigidbody2D::SyncFromTransform() {
    if (!Live()) return;
    BodyStepState& state = PhysicsWorld::StepState(_slot);
    const std::uint64_t changes = GetTransform().ChangeCount();
    if (changes != state.syncedChanges) SyncMovedTransform(state, changes);
}

void Rigidbody2D::SyncMovedTransform(BodyStepState& state, std::uint64_t changes) {
    const Transform& t = *state.transform;
    state.syncedChanges = changes;
    const Pose2D pose = Pose2D::Of(t);
    // Done before the early return below, because a change of scale alone matters to the shapes
    // though the pose is the same.
    SettleColliders(t, changes, pose.scale);
    const Vector2 p = pose.position;
    const float r = pose.rotation;
    // The change count also rises when only the scale changed; that must not teleport the body or
    // wake it.
    if (p == state.syncedPos && r == state.syncedRot) return;
    b2Body* b = state.body;
    b->SetTransform(B2(p), r * kDeg2Rad);
    state.syncedPos = p;
    state.syncedRot = r;
    // SetTransform does not wake a body, so a sleeping one moved into mid-air would stay there.
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    WakeTouching(b);
}

// Writing the transform raises its change count. Storing the new count and pose in state keeps the
// next SyncFromTransform from taking the step's own write for a move made by code.
void Rigidbody2D::WriteTransform(BodyStepState& state, Vector2 position, float degrees) {
    Transform& t = *state.transform;
    t.SetPositionAndRotation(position, degrees);
    // Read back: under a parent the stored local values round, and the next step compares
    // against exactly what the transform reports.
    const Pose2D pose = Pose2D::Of(t);
    state.syncedPos = pose.position;
    state.syncedRot = pose.rotation;
    state.syncedChanges = t.ChangeCount();
    SettleColliders(t, state.syncedChanges, pose.scale);
}

// Apart from the step's path: static bodies are seldom moved from code.
[[gnu::noinline]] void Rigidbody2D::MoveStatic(bool pos, bool rot) {
    Transform& t = GetTransform();
    // A part that was not asked for keeps its present value. The move goes through the transform
    // and not through a velocity, since the solver does not move static bodies.
    t.SetPositionAndRotation(pos ? _moveTarget : t.Position(),
                             rot ? _moveRotationTarget : t.Rotation());
    SyncFromTransform();
}

void Rigidbody2D::BeginMoves(BodyStepState& state, float dt) {
    _movePosActive = _moveRotActive = false;
    const bool pos = _movePositionPending, rot = _moveRotationPending;
    if (!pos && !rot) [[unlikely]]
        return;  // the moves were called off (SetPosition, SetRotation)
    // Cleared ahead of the checks below, so a move that meets a disabled body or a dt of zero is
    // dropped and not kept for a later step.
    _movePositionPending = _moveRotationPending = false;
    b2Body* b = state.body;
    if (!b->IsEnabled() || !(dt > 0.0f)) [[unlikely]]
        return;  // out of the simulation: nothing to move
    if (b->GetType() == b2_staticBody) [[unlikely]] {
        MoveStatic(pos, rot);
        return;
    }
    // EndMoves puts these back, so the velocity that carries the move lasts for one step only.
    _savedVelocity = V(b->GetLinearVelocity());
    _savedAngularVelocity = b->GetAngularVelocity();
    // The velocity covers the whole distance in one step: from x = 1 to x = 1.5 with a dt of 0.02
    // s it is 25 m/s.
    if (pos) {
        _moveEndPos = _moveTarget;
        b->SetLinearVelocity(B2((_moveTarget - V(b->GetPosition())) / dt));
        _movePosActive = true;
    }
    if (rot) {
        // The end angle is counted on from the current one and not wrapped. From 350 degrees to a
        // target of 10 the delta is +20, so the end is 370 degrees (in radians) and the body does
        // not swing back through 340.
        const float current = b->GetAngle();
        const float delta = mathf::DeltaAngle(current * kRad2Deg, _moveRotationTarget) * kDeg2Rad;
        _moveEndAngle = current + delta;
        b->SetAngularVelocity(delta / dt);
        _moveRotActive = true;
    }
    b->SetAwake(true);
}

void Rigidbody2D::EndMoves(BodyStepState& state) {
    if (_movePosActive || _moveRotActive) {
        b2Body* b = state.body;
        // A dynamic body is left where the solver and its contacts brought it.
        if (b->GetType() == b2_kinematicBody) {
            // The solver caps a step's travel (2 m, 90 degrees); a kinematic move still
            // ends exactly where it was sent.
            b2Vec2 p = _movePosActive ? B2(_moveEndPos) : b->GetPosition();
            float a = _moveRotActive ? _moveEndAngle : b->GetAngle();
            // A squared distance of 1e-10 is 0.01 mm; when the solver came that close, the extra
            // SetTransform is spared.
            if (b2DistanceSquared(p, b->GetPosition()) > 1e-10f ||
                std::fabs(a - b->GetAngle()) > 1e-6f)
                b->SetTransform(p, a);
        }
        // Only what was moved is restored: after MovePosition alone, the angular velocity from the
        // solver stands.
        if (_movePosActive) b->SetLinearVelocity(B2(_savedVelocity));
        if (_moveRotActive) b->SetAngularVelocity(_savedAngularVelocity);
        _movePosActive = _moveRotActive = false;
    }
    // A move requested since BeginMoves cleared the pending flags has set them again, and keeps
    // the body marked for the next step.
    state.moves = _movePositionPending || _moveRotationPending;
}

// Properties ------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_bodyType == type) return;
    _bodyType = type;
    if (b2Body* b = Live()) {
        b->SetType(ToB2(type));  // ends the body's contacts; new ones begin next step
        NoteInPlay();
        // SetType recomputes the mass from the shapes, so a mass set by hand must be put back.
        ApplyMass();
        PhysicsWorld::Contacts().DeliverImmediate();
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (_simulated == simulated) return;
    _simulated = simulated;
    // The body must be in place before it is switched on, or it would touch things at its old
    // position.
    if (simulated) SyncFromTransform();
    ApplyEnabled();
}

Vector2 Rigidbody2D::Velocity() const {
    // The live body is asked first, because the solver changes its velocity and not the field.
    if (b2Body* b = Live()) return V(b->GetLinearVelocity());
    return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    _velocity = v;
    if (b2Body* b = Live()) b->SetLinearVelocity(B2(v));
}

float Rigidbody2D::AngularVelocity() const {
    if (b2Body* b = Live()) return b->GetAngularVelocity() * kRad2Deg;
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (b2Body* b = Live()) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = Live();
    // The push is dropped, not stored: one sent while the body is disabled has no effect after it
    // is enabled.
    if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) return;
    // The last argument wakes a sleeping body, on which Box2D would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(B2(force), true);
    else
        b->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    b2Body* b = Live();
    if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(B2(force), B2(worldPoint), true);
    else
        b->ApplyForce(B2(force), B2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = Live();
    if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

float Rigidbody2D::Mass() const {
    // Box2D gives static and kinematic bodies no mass, so for these a live body reads 0 even after
    // SetMass.
    if (b2Body* b = Live()) return b->GetMass();
    return _mass;
}

void Rigidbody2D::SetMass(float kg) {
    // A negative mass becomes 0, which stands for the mass from the colliders.
    _mass = std::max(0.0f, kg);
    ApplyMass();
}

float Rigidbody2D::Inertia() const {
    b2Body* b = Live();
    if (!b) return 0.0f;
    const b2Vec2& lc = b->GetLocalCenter();
    // GetInertia is about the body's origin; taking off mass times squared centre distance moves
    // it to the centre of mass, as in ApplyMass.
    return b->GetInertia() - b->GetMass() * b2Dot(lc, lc);
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
    if (b2Body* b = Live()) return V(b->GetWorldCenter());
    return GetTransform().Position();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (b2Body* b = Live()) {
        b->SetGravityScale(scale);
        // A sleeping body is not integrated, so it would not feel the new gravity until something
        // else woke it.
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDamping(float damping) {
    _linearDamping = damping;
    if (b2Body* b = Live()) b->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    _angularDamping = damping;
    if (b2Body* b = Live()) b->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    if (b2Body* b = Live()) {
        b->SetFixedRotation(fixed);
        // Changing the flag makes Box2D recompute the mass from the shapes, which would lose a
        // mass set by hand.
        ApplyMass();
    }
}

void Rigidbody2D::SetBullet(bool bullet) {
    _bullet = bullet;
    if (b2Body* b = Live()) b->SetBullet(bullet);
}

Vector2 Rigidbody2D::Position() const {
    // Syncs first, so a transform just moved from code is already reflected in the answer before
    // the next step.
    const_cast<Rigidbody2D*>(this)->SyncFromTransform();
    if (b2Body* b = Live()) return V(b->GetPosition());
    return GetTransform().Position();
}

void Rigidbody2D::SetPosition(Vector2 world) {
    // Calls off a pending MovePosition, which would otherwise carry the body away again in the
    // next step. A pending rotation stays.
    _movePositionPending = false;
    GetTransform().SetPosition(world);
    SyncFromTransform();
}

float Rigidbody2D::Rotation() const {
    const_cast<Rigidbody2D*>(this)->SyncFromTransform();
    // Box2D does not wrap the angle: a body that made one full turn from 0 reads about 360.
    if (b2Body* b = Live()) return b->GetAngle() * kRad2Deg;
    return GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    _moveRotationPending = false;
    GetTransform().SetRotation(degrees);
    SyncFromTransform();
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = Live();
    return b && b->IsEnabled() && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = Live()) b->SetAwake(true);
}

}  // namespace engine
