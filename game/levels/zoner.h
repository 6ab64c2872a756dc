#pragma once
// Zoner: moves one point of a board to a position drawn from a box, the same position for
// the same seed. The board seeds it with its level index, so a reloaded board keeps its
// layout.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

/// A box given by its centre and size (m), relative to the zoner's world position.
struct ZoneBox {
    engine::Vector2 center;
    engine::Vector2 size{1.0f, 1.0f};

    /// The lower-left corner relative to the zoner.
    engine::Vector2 Min() const { return center - size * 0.5f; }
    /// The upper-right corner relative to the zoner.
    engine::Vector2 Max() const { return center + size * 0.5f; }
    void Visit(engine::FieldVisitor& v);
};

class Zoner : public engine::Component {
public:
    ENGINE_COMPONENT(Zoner)

    /// Declares _point and _zone.
    void Visit(engine::FieldVisitor& v) override;

    /// Reseeds the shared generator with seed, then draws x and then y uniformly within the
    /// zone placed at the zoner's world position, and sets the point's local position to
    /// them. Nothing moves when no point is set (the generator is still reseeded).
    void UpdatePosition(int seed);

    /// The point moved (may be empty).
    engine::SceneObject* Point() const { return _point.Get(); }
    const ZoneBox& Zone() const { return _zone; }

private:
    engine::Ref<engine::SceneObject> _point;
    ZoneBox _zone;
};

}  // namespace kelvane
