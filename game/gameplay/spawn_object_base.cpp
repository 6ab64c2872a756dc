/*
 * Turns the component's destruction into an event, unless a quit notice came first.
 */
#include "game/gameplay/spawn_object_base.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(SpawnObjectBase);

void SpawnObjectBase::OnApplicationQuit() { _appQuitting = true; }

void SpawnObjectBase::OnDestroy() {
    if (_appQuitting) return;
    OnDestroyAction.Raise(*this);
}

}  // namespace kelvane
