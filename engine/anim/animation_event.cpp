/*
 * Passes an event's time and name to a field visitor.
 */
#include "engine/anim/animation_event.h"

#include "engine/content/field_visitor.h"

namespace engine {

void AnimationEvent::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("name", name);
}

}  // namespace engine
