/*
 * Keeps a component's enabled flag in step with its lifecycle hooks, and passes routine calls on
 * to World with the component as their owner.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::Name() const { return _owner->Name(); }

const char* Component::TypeName() const { return typeid(*this).name(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner && Alive() && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    StateMayChange();
    // Under an inactive owner only the flag changes; no hook runs here.
    if (!_owner || !_owner->ActiveInHierarchy()) return;
    World::Walk walk;
    if (enabled) {
        if (!_awoken) {
            // Set before the call, so that a SetEnabled inside Awake cannot run Awake again.
            _awoken = true;
            Awake();
        }
        // Awake may have disabled this component, deactivated its object or already led to
        // OnEnable, so everything is checked again.
        if (_enabled && !_enabledCalled && _owner->ActiveInHierarchy()) World::EnableComponent(*this);
    } else if (_enabledCalled) {
        World::DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled() || !routine.Valid()) return 0;
    return World::StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { World::StopRoutine(*this, handle); }

void Component::StopAllRoutines() { World::StopRoutines(*this); }

int Component::RunningRoutines() const { return World::CountRoutines(*this); }

}  // namespace engine
