#pragma once
// The actions of animation events (see IEventAction). Registered kinds:
// "EnableSceneObjects", "ParticleEventAction", "VibrationEventAction".
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/core/ref.h"
#include "game/screens/e_haptic_kind.h"
#include "game/screens/i_event_action.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

/// Sets every object of `_sceneObjects` active or inactive by `_enable`.
class EnableSceneObjects : public IEventAction {
public:
    void Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    std::vector<engine::Ref<engine::SceneObject>> _sceneObjects;
    bool _enable = false;
};

/// Copies the particle effect template `_particle` as a child of `_parent`, keeping the
/// template's local placement; nothing when either is missing.
class ParticleEventAction : public IEventAction {
public:
    void Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    engine::TemplateRef<engine::SceneObject> _particle;
    engine::Ref<engine::SceneObject> _parent;
};

/// Plays `_vibration` (medium impact by default) while the vibration setting is 1 or more,
/// never falling back to a plain vibration; None plays nothing.
class VibrationEventAction : public IEventAction {
public:
    void Do() override;
    void Visit(engine::FieldVisitor& v) override;

private:
    EHapticKind _vibration = EHapticKind::MediumImpact;
};

}  // namespace kelvane
