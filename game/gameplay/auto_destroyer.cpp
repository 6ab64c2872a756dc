/*
 * Destroys its own object once a delay has passed: Awake starts a routine that sleeps for
 * _autoDestroyTime and then removes the owner.
 */
#include "game/gameplay/auto_destroyer.h"

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(AutoDestroyer);

void AutoDestroyer::Visit(engine::FieldVisitor& v) { v.Field("_autoDestroyTime", _autoDestroyTime); }

void AutoDestroyer::Awake() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroyer::DestroyLater() {
    co_await engine::WaitSeconds{_autoDestroyTime};
    engine::SceneObject::Destroy(&Owner());
}

}  // namespace kelvane
