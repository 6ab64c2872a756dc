#pragma once
// The record a collision notice carries.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

/// One point where two colliders touch, in world space.
struct ContactPoint2D {
    /// World position of the contact (m).
    Vector2 point;
    /// Unit normal at the contact, pointing away from the other collider's surface towards
    /// the receiving collider (the same as Collision2D::normal).
    Vector2 normal;
    /// Distance between the surfaces at the contact (m); negative while they overlap.
    float separation = 0.0f;
};

/// A collision as seen by the object that receives the notice. On a ball resting on a
/// floor, the ball's notice has normal (0, 1) (away from the floor, towards the ball) and the
/// floor's notice has normal (0, -1). Exit notices carry no contact points and a zero normal.
/// The handles read empty once their targets are destroyed.
struct Collision2D {
    /// The collider that was touched: the one on the other object.
    Ref<Collider2D> collider;
    /// The receiver's own collider.
    Ref<Collider2D> otherCollider;
    /// The other object's body (empty for a collider on a static, body-less object).
    Ref<Rigidbody2D> rigidbody;
    /// The receiver's own body (empty for a body-less collider).
    Ref<Rigidbody2D> otherRigidbody;
    /// Unit normal pointing away from the other collider's surface towards the receiver.
    Vector2 normal;
    /// Velocity of the other body relative to the receiver's, at the first touch (m/s).
    Vector2 relativeVelocity;
    /// World contact points at the first touch (one or two; none on exit).
    std::vector<ContactPoint2D> contacts;

    /// Number of contact points.
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// The contact point i, 0 <= i < ContactCount().
    const ContactPoint2D& GetContact(int i) const {
        return contacts.at(static_cast<std::size_t>(i));
    }
};

}  // namespace engine
