#pragma once
// ShapeBuilder: turns a collider's local geometry into Box2D shapes in its body's frame.
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Transform;

class ShapeBuilder {
public:
    /// Shapes of a collider on the object placed by `object`, shifted by `offset` in its
    /// local space, for a body at bodyPosition (m) turned by bodyAngle (radians).
    ShapeBuilder(const Transform& object, Vector2 offset, b2Vec2 bodyPosition, float bodyAngle);

    /// A local point (offset added) in the body's frame.
    b2Vec2 ToBody(Vector2 local) const;
    /// A local length in world units: the larger of the world scale's axes applies.
    float ScaleLength(float length) const;

    /// A disc around a local centre with a local radius; false (nothing added) when it
    /// is too small.
    bool AddCircle(Vector2 localCenter, float radius);
    /// A convex polygon from points in the body's frame, rounded by radius (m); false when
    /// the points do not enclose an area.
    bool AddConvex(const std::vector<b2Vec2>& bodyPoints, float radius);
    /// A line through points in the body's frame, solid from both sides, radius (m) thick;
    /// false with fewer than two distinct points.
    bool AddChain(const std::vector<b2Vec2>& bodyPoints, float radius);

    /// The shapes made so far.
    const std::vector<std::unique_ptr<b2Shape>>& Shapes() const { return _shapes; }

private:
    float _a, _b, _c, _d, _tx, _ty;  // local -> body: [a b; c d] * p + t
    Vector2 _offset;
    float _scale;
    std::vector<std::unique_ptr<b2Shape>> _shapes;
};

}  // namespace engine
