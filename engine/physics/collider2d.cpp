/*
 * Ties a collider's shapes to a Box2D body, either that of the nearest rigidbody or a static one
 * it creates itself. Attach() picks the body, creates the fixtures and records the placement they
 * were built for; TearDown() undoes this, and Rebuild() runs both while the contact recorder holds
 * the open pairs. CheckPlacement() compares the transform with that record and then moves the own
 * body, rebuilds or does nothing. Box2D pointers count only while the stored generation matches
 * the physics world's, so code that uses them tests Attached() first.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/pose2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/shape_builder.h"

namespace engine {

namespace {

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

// Moving a static body does not wake its neighbours: a sleeping box would hang in the air after
// its floor was moved away.
void WakeTouching(b2Body* b) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}

// Placement of `t` in the frame of the object `frame` (position in m, rotation in degrees).
void Relative(const Transform& t, const Transform& frame, Vector2& pos, float& rot) {
    // The offset is turned back by the frame's rotation: with the frame at (1, 0) turned 90
    // degrees, an object at (1, 2) has offset (0, 2) and relative position (2, 0).
    pos = (t.Position() - frame.Position()).Rotated(-frame.Rotation());
    rot = t.Rotation() - frame.Rotation();
}

// The geometric box of a shape: Box2D's own boxes include the default collision skin.
Bounds2D ShapeBounds(const b2Shape* shape, const b2Transform& xf) {
    // The world box is taken over the transformed vertices, since a rotation changes which of them
    // are outermost. It starts from v[0], so n must be at least 1.
    auto box = [&](const b2Vec2* v, int n, float radius) {
        b2Vec2 lo = b2Mul(xf, v[0]), hi = lo;
        for (int i = 1; i < n; ++i) {
            b2Vec2 p = b2Mul(xf, v[i]);
            lo = b2Min(lo, p);
            hi = b2Max(hi, p);
        }
        // Only a radius above Box2D's default skin is real rounding and widens the box.
        float r = radius > b2_polygonRadius ? radius : 0.0f;
        return Bounds2D{{lo.x - r, lo.y - r}, {hi.x + r, hi.y + r}};
    };
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            b2Vec2 p = b2Mul(xf, c->m_p);
            return {{p.x - c->m_radius, p.y - c->m_radius}, {p.x + c->m_radius, p.y + c->m_radius}};
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(shape);
            return box(p->m_vertices, p->m_count, p->m_radius);
        }
        case b2Shape::e_chain: {
            auto* ch = static_cast<const b2ChainShape*>(shape);
            return box(ch->m_vertices, ch->m_count, ch->m_radius);
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            b2Vec2 v[2] = {e->m_vertex1, e->m_vertex2};
            return box(v, 2, e->m_radius);
        }
        default:
            break;
    }
    b2AABB aabb;
    shape->ComputeAABB(&aabb, xf, 0);
    return {{aabb.lowerBound.x, aabb.lowerBound.y}, {aabb.upperBound.x, aabb.upperBound.y}};
}

}  // namespace

Collider2D::~Collider2D() {
    // Normally OnDisable has removed the shapes; this covers teardown without the lifecycle.
    if (Attached()) {
        ContactRecorder& rec = PhysicsWorld::Contacts();
        // While silent, ended pairs are settled without a notice, so no handler gets a collider
        // whose derived part is already destroyed.
        rec.PushSilent();
        Detach(false);
        rec.PopSilent();
    }
}

bool Collider2D::Attached() const {
    // A body from an earlier world is a dangling pointer, so the generations are compared and the
    // body is not dereferenced.
    return _body && _generation == PhysicsWorld::Generation();
}

bool Collider2D::HasShapes() const {
    return Attached() && !_fixtures.empty();
}

// Drops the pointers without calling Box2D, because the world they belonged to may be gone.
void Collider2D::ForgetShapes() {
    _body = nullptr;
    _rigidbody = nullptr;
    _ownsBody = false;
    _fixtures.clear();
    _slot = static_cast<std::size_t>(-1);
    if (_watch.transform) _watch.transform->Unwatch(_watch);
}

Rigidbody2D* Collider2D::FindRigidbody() const {
    // The search starts at the collider's own object and climbs, so the nearest body wins; one
    // marked _gone is passed over.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody2D* rb : t->Owner().GetComponents<Rigidbody2D>())
            if (!rb->_gone) return rb;
    return nullptr;
}

std::string Collider2D::Path() const {
    std::string path = Owner().Name();
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

// Lifecycle -------------------------------------------------------------------

void Collider2D::OnEnable() {
    _inPlay = true;
    Attach();
}

void Collider2D::OnDisable() {
    _inPlay = false;
    Detach(true);
}

void Collider2D::Attach() {
    if (Attached()) return;
    // A body left over here belongs to an earlier world; its stale fixtures must go before new
    // ones are added to the list.
    if (_body) ForgetShapes();
    if (!_inPlay) return;
    b2Body* body = nullptr;
    Rigidbody2D* rb = FindRigidbody();
    if (rb) {
        if (!rb->IsActiveAndEnabled()) return;  // waits until that body is enabled
        body = rb->EnsureBody();
        if (!body) return;
        rb->SyncFromTransform();  // shapes are placed relative to where the body is now
        _rigidbody = rb;
        rb->_colliders.push_back(this);
    } else {
        const Transform& t = GetTransform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B2(t.Position());
        def.angle = t.Rotation() * kDeg2Rad;
        body = PhysicsWorld::Box2D().CreateBody(&def);
        _ownsBody = true;
        // Recording the placement now keeps SyncOwnBody() from teleporting the new body to where
        // it already is.
        _syncedPos = t.Position();
        _syncedRot = t.Rotation();
    }
    _body = body;
    _generation = PhysicsWorld::Generation();
    CreateFixtures(body);
    RememberPlacement();
    PhysicsWorld::AddCollider(this);
    // Mass comes last, when the new fixtures are on the body and their density can count.
    if (rb) rb->ApplyMass();
}

// The order matters: the fixtures go while _body is still valid, and the rigidbody is kept in a
// local because its mass is applied after this collider has left its list and the fields are
// cleared.
void Collider2D::TearDown() {
    PhysicsWorld::RemoveCollider(this);
    DestroyFixtures();  // Box2D ends the contacts of the shapes here
    Rigidbody2D* rb = _rigidbody;
    if (_ownsBody) PhysicsWorld::Box2D().DestroyBody(_body);
    if (rb) std::erase(rb->_colliders, this);
    _body = nullptr;
    _rigidbody = nullptr;
    _ownsBody = false;
    if (rb) rb->ApplyMass();
}

void Collider2D::Detach(bool notify) {
    // Even without shapes (waiting for its body) it may have pairs a rebuild left open.
    if (Attached())
        TearDown();
    else
        ForgetShapes();
    // The shapes are gone before any handler runs, so a handler already sees this collider as
    // detached. With notify false, pairs still waiting are settled without a call.
    ContactRecorder& rec = PhysicsWorld::Contacts();
    rec.ColliderDetached(this, notify);
    if (notify) rec.DeliverImmediate();
}

void Collider2D::Rebuild() {
    if (!_inPlay) return;
    if (!Attached()) {
        Attach();
        return;
    }
    // Between these calls a pair whose last touch ends is suspended instead of queued as an exit.
    // If the new shapes touch in the next step, its count goes from 0 back to 1 and no notice is
    // sent; otherwise the exit follows that step.
    ContactRecorder& rec = PhysicsWorld::Contacts();
    rec.BeginRebuild(this);
    TearDown();
    Attach();
    rec.EndRebuild();
}

void Collider2D::CreateFixtures(b2Body* body) {
    ShapeBuilder builder(GetTransform(), _offset, body->GetPosition(), body->GetAngle());
    BuildShapes(builder);
    for (const auto& shape : builder.Shapes()) {
        // CreateFixture() clones the shape, so the builder may free its own at the end of this
        // method.
        b2FixtureDef fd;
        fd.shape = shape.get();
        fd.density = _density;
        fd.friction = _friction;
        fd.restitution = _bounciness;
        fd.isSensor = _isTrigger;
        // The contact recorder finds the collider through this pointer. All fixtures of one
        // collider carry the same one, so their touches are counted as a single pair.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
        _fixtures.push_back(body->CreateFixture(&fd));
    }
}

void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : _fixtures) _body->DestroyFixture(f);
    _fixtures.clear();
}

void Collider2D::RememberPlacement() {
    const Transform& t = GetTransform();
    _builtScale = t.LossyScale();
    // With the body on this same object the relative placement cannot change, so it is neither
    // stored nor checked.
    if (_rigidbody && &_rigidbody->Owner() != &Owner())
        Relative(t, _rigidbody->GetTransform(), _builtRelPos, _builtRelRot);
    _checkedChanges = t.ChangeCount();
}

void Collider2D::SyncOwnBody() const {
    if (!_ownsBody || !Attached()) return;
    const Pose2D pose = Pose2D::Of(GetTransform());
    const Vector2 p = pose.position;
    const float r = pose.rotation;
    // An exact comparison is enough, as both sides are read from the transform and not from Box2D;
    // an unmoved object costs no teleport and wakes nobody.
    if (p == _syncedPos && r == _syncedRot) return;
    _body->SetTransform(B2(p), r * kDeg2Rad);
    _syncedPos = p;
    _syncedRot = r;
    WakeTouching(_body);
}

void Collider2D::CheckPlacement() {
    const Transform& t = GetTransform();
    // The body's object is this object or a parent, so an unchanged count means that
    // neither the placement nor the placement under the body has changed since the check.
    const std::uint64_t changes = t.ChangeCount();
    if (changes == _checkedChanges || !Attached()) return;
    // A move alone needs no new shapes on an own body: they travel with it. Only a changed scale
    // leads to a rebuild there.
    if (_ownsBody) SyncOwnBody();
    // Pose2D's scale, read without the position and rotation only the next test needs.
    bool rebuild = (t.Parent() ? t.LossyScale() : t.LocalScale()) != _builtScale;
    if (!rebuild && _rigidbody && &_rigidbody->Owner() != &Owner()) {
        Vector2 pos;
        float rot;
        Relative(t, _rigidbody->GetTransform(), pos, rot);
        // Tolerant: the child's world placement is recomputed from its moving parent.
        rebuild = (pos - _builtRelPos).SqrMagnitude() > 1e-8f ||
                  std::fabs(mathf::DeltaAngle(rot, _builtRelRot)) > 1e-3f;
    }
    if (rebuild)
        Rebuild();
    else
        _checkedChanges = changes;
}

void Collider2D::ShapeChanged() {
    // A detached collider needs nothing now: its next Attach() builds from the current fields.
    if (Attached()) Rebuild();
}

void Collider2D::Refresh() {
    ShapeChanged();
}

// Properties ------------------------------------------------------------------

void Collider2D::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    if (!Attached()) return;
    for (b2Fixture* f : _fixtures) f->SetSensor(trigger);
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    _density = std::max(0.0f, density);
    if (!Attached()) return;
    for (b2Fixture* f : _fixtures) f->SetDensity(_density);
    // Box2D does not recompute a body's mass when a fixture's density changes, so it is applied
    // here.
    if (_rigidbody) _rigidbody->ApplyMass();
}

void Collider2D::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    if (!Attached()) return;
    for (b2Fixture* f : _fixtures) f->SetFriction(_friction);
    // Contacts mix the values when they begin; refresh the ones going on.
    for (b2ContactEdge* ce = _body->GetContactList(); ce; ce = ce->next)
        ce->contact->ResetFriction();
}

void Collider2D::SetBounciness(float bounciness) {
    // Values outside the range are pulled in: 1.5 becomes 1 and -0.2 becomes 0.
    _bounciness = mathf::Clamp(bounciness, 0.0f, 1.0f);
    if (!Attached()) return;
    for (b2Fixture* f : _fixtures) f->SetRestitution(_bounciness);
    for (b2ContactEdge* ce = _body->GetContactList(); ce; ce = ce->next)
        ce->contact->ResetRestitution();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Without shapes there is no stored body, so the hierarchy is searched; the result may be a
    // disabled rigidbody.
    return Attached() ? _rigidbody : FindRigidbody();
}

Bounds2D Collider2D::Bounds() const {
    const Transform& t = GetTransform();
    bool any = false;
    Bounds2D out{t.Position(), t.Position()};
    auto add = [&](const Bounds2D& b) {
        // The first box replaces the starting point instead of growing it. A 1 m box centred 5 m
        // to the right of the object thus spans 4.5 to 5.5, not 0 to 5.5. With no shapes, the
        // empty box at the object's position remains.
        if (any)
            out.Encapsulate(b);
        else
            out = b;
        any = true;
    };
    if (HasShapes()) {
        // Moves made in code since the last step reach the body first, so the box matches the
        // transform.
        if (_rigidbody) _rigidbody->SyncFromTransform();
        SyncOwnBody();
        for (b2Fixture* f : _fixtures) add(ShapeBounds(f->GetShape(), _body->GetTransform()));
        return out;
    }
    // Not in the simulation: the box the shapes would have where the object is now.
    const float angle = t.Rotation() * kDeg2Rad;
    // The object's own placement stands in for the body, and xf repeats it to bring the shapes
    // back to world space.
    ShapeBuilder builder(t, _offset, B2(t.Position()), angle);
    BuildShapes(builder);
    b2Transform xf;
    xf.Set(B2(t.Position()), angle);
    for (const auto& shape : builder.Shapes()) add(ShapeBounds(shape.get(), xf));
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!HasShapes()) return false;
    // As in Bounds(), pending moves are applied before the test.
    if (_rigidbody) _rigidbody->SyncFromTransform();
    SyncOwnBody();
    for (b2Fixture* f : _fixtures)
        if (f->TestPoint(B2(worldPoint))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    // A pair suspended by a rebuild still counts as touching.
    return PhysicsWorld::Contacts().IsTouching(this, &other);
}

void Collider2D::Visit(FieldVisitor& v) {
    // Fields changed this way bypass the setters and their clamping; live shapes keep the old
    // values until Refresh().
    v.Field("isTrigger", _isTrigger);
    v.Field("offset", _offset);
    v.Field("density", _density);
    v.Field("friction", _friction);
    v.Field("bounciness", _bounciness);
}

}  // namespace engine
