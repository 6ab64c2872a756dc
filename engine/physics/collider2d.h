#pragma once
// Collider2D: the base of the shapes that touch in the physics simulation.
//
// A collider belongs to the nearest Rigidbody2D on its object or its parents; without one
// it gets a static body of its own at its object's placement (moving that object from code
// moves the static body at the next step). A collider under a disabled Rigidbody2D has no
// shape until that body is enabled. The shapes are made when the collider is enabled, in
// the object's world scale, and removed when it is disabled, its object deactivated or it
// is destroyed; the contacts it had then end with exit notices, delivered at once.
// Rebuilding the shapes (a changed size, radius, offset or scale) keeps its contacts:
// a pair that still touches after the next step gets no exit and no second enter.
//
// Contact notices (delivered after each step, see contact_recorder.h) go to every enabled
// component of the collider's object and, when different, of its body's object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/bounds2d.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger reports OnTriggerEnter2D/Exit2D and lets bodies pass through it. Changing
    /// the flag keeps the current contacts (they end with the kind they began with).
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local space (m, before scale).
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    /// Density (kg/m^2) that gives a dynamic body its mass; 1 by default.
    float Density() const { return _density; }
    void SetDensity(float density);
    /// Friction coefficient, 0.4 by default; two colliders use the root of the product.
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    /// Bounciness (restitution) in [0, 1], 0 by default; two colliders use the larger.
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    /// The body this collider belongs to, or nullptr for a body-less collider.
    Rigidbody2D* AttachedRigidbody() const;
    /// True while the collider has shapes in the simulation world.
    bool HasShapes() const;
    /// World-space box around the shapes at the object's current placement. A disabled
    /// collider reports the box its shapes would have.
    Bounds2D Bounds() const;
    /// True when the world point lies inside an enabled collider's shape (never for edges).
    bool OverlapPoint(Vector2 worldPoint) const;
    /// True while this collider and the other one touch.
    bool IsTouching(const Collider2D& other) const;
    /// Rebuilds the shapes from the current fields (after fields were changed through the
    /// field visitor on a live component).
    void Refresh();

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    /// Adds the shapes of this collider; points are given in the object's local space.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    /// Called by the setters of the shape fields.
    void ShapeChanged();
    /// The object's path from its root ("Board/Wall"), for error messages.
    std::string Path() const;

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend class ContactRecorder;

    /// True while the collider sits on a body of the current Box2D world.
    bool Attached() const;
    void Attach();
    void Detach(bool notify);
    /// Removes shapes and body without settling the contacts.
    void TearDown();
    void Rebuild();
    void CreateFixtures(b2Body* body);
    void DestroyFixtures();
    /// Pre-step check: moved body-less collider, changed scale or placement under its body.
    void CheckPlacement();
    /// Teleports the body-less collider's own body when its object was moved.
    void SyncOwnBody() const;
    void RememberPlacement();
    void ForgetShapes();
    Rigidbody2D* FindRigidbody() const;

    bool _isTrigger = false;
    Vector2 _offset;
    float _density = 1.0f;
    float _friction = 0.4f;
    float _bounciness = 0.0f;

    bool _inPlay = false;
    Rigidbody2D* _rigidbody = nullptr;  // the body attached to; it detaches us before it goes
    b2Body* _body = nullptr;            // the body holding the fixtures
    bool _ownsBody = false;
    std::vector<b2Fixture*> _fixtures;
    std::uint64_t _generation = 0;
    std::size_t _slot = static_cast<std::size_t>(-1);
    TransformWatch _watch;  // on its transform while in the physics world
    Vector2 _builtScale{1.0f, 1.0f};
    Vector2 _builtRelPos;  // placement relative to the body when it is on another object
    float _builtRelRot = 0.0f;
    mutable Vector2 _syncedPos;  // own body's placement last applied
    mutable float _syncedRot = 0.0f;
    std::uint64_t _checkedChanges = 0;  // the transform's change count when last in place
};

}  // namespace engine
