/*
 * Carries out three kinds of event action: switching objects on or off, spawning a particle effect
 * and playing a haptic pattern. The registry ties each class to a kind name, Visit declares its
 * authored fields, and Do reads them when the action runs.
 */
#include "game/screens/event_actions.h"

#include "engine/content/instantiate.h"
#include "engine/content/kind_registry.h"
#include "engine/core/scene_object.h"
#include "engine/platform/haptics.h"
#include "game/foundation/saves.h"

namespace kelvane {

// The quoted names are the "kind" values in authored lists, so renaming one breaks the content
// that uses it.
ENGINE_REGISTER_KIND(IEventAction, EnableSceneObjects, "EnableSceneObjects");
ENGINE_REGISTER_KIND(IEventAction, ParticleEventAction, "ParticleEventAction");
ENGINE_REGISTER_KIND(IEventAction, VibrationEventAction, "VibrationEventAction");

// EnableSceneObjects ----------------------------------------------------------------

void EnableSceneObjects::Visit(engine::FieldVisitor& v) {
    v.Field("_sceneObjects", _sceneObjects);
    v.Field("_enable", _enable);
}

void EnableSceneObjects::Do() {
    for (const auto& ref : _sceneObjects)
        if (engine::SceneObject* obj = ref.Get()) obj->SetActive(_enable);
}

// ParticleEventAction ---------------------------------------------------------------

void ParticleEventAction::Visit(engine::FieldVisitor& v) {
    v.Field("_particle", _particle);
    v.Field("_parent", _parent);
}

void ParticleEventAction::Do() {
    engine::SceneObject* parent = _parent.Get();
    if (!parent || !_particle) return;
    engine::SceneObject* prototype = _particle.Prototype();
    if (!prototype) return;
    // Each run adds another copy under the parent; this action keeps no handle to the copies.
    engine::Instantiate(prototype, &parent->GetTransform(), true);
}

// VibrationEventAction --------------------------------------------------------------

void VibrationEventAction::Visit(engine::FieldVisitor& v) {
    v.Field("_vibration", _vibration);
}

void VibrationEventAction::Do() {
    if (Saves::VibrationSetting().Value() < 1) return;
    engine::EHapticPattern pattern;
    // The pattern is uninitialised until the conversion succeeds. None is 7, above HeavyImpact at
    // 6, so the conversion returns false and the pattern is never read.
    if (ToHapticPattern(_vibration, pattern)) engine::Haptics::Play(pattern);
}

}  // namespace kelvane
