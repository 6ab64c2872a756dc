#pragma once
// AutoDestroyer: removes its object a fixed time after creation (effects).
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kelvane {

class AutoDestroyer : public engine::Component {
public:
    ENGINE_COMPONENT(AutoDestroyer)

    /// Declares _autoDestroyTime.
    void Visit(engine::FieldVisitor& v) override;
    /// Starts the wait of AutoDestroyTime() seconds of game time, then destroys the object.
    void Awake() override;

    /// Lifetime of the object in seconds (default 2), read when the wait starts.
    float AutoDestroyTime() const { return _autoDestroyTime; }
    void SetAutoDestroyTime(float seconds) { _autoDestroyTime = seconds; }

private:
    engine::Routine DestroyLater();

    float _autoDestroyTime = 2.0f;
};

}  // namespace kelvane
