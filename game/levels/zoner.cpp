/*
 * Gives one referenced object a repeatable random place: the seed fixes the generator, the box
 * gives the bounds and two draws give the coordinates.
 */
#include "game/levels/zoner.h"

#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Zoner);

void ZoneBox::Visit(engine::FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
}

void Zoner::Visit(engine::FieldVisitor& v) {
    v.Field("_point", _point);
    v.Field("_zone", _zone);
}

void Zoner::UpdatePosition(int seed) {
    // A negative seed wraps to a large unsigned value (-1 becomes 4294967295), so it is still
    // usable and repeatable.
    engine::Random::InitState(static_cast<std::uint32_t>(seed));
    const engine::Vector2 origin = GetTransform().Position();
    // A 1 by 1 box centred on a zoner at (2, 3) gives x from 1.5 to 2.5 and y from 2.5 to 3.5.
    const engine::Vector2 lo = origin + _zone.Min();
    const engine::Vector2 hi = origin + _zone.Max();
    // x is drawn before y: the order is part of the layout a seed gives.
    const float x = engine::Random::Range(lo.x, hi.x);
    const float y = engine::Random::Range(lo.y, hi.y);
    if (engine::SceneObject* p = _point.Get()) p->GetTransform().SetLocalPosition({x, y});
}

}  // namespace kelvane
