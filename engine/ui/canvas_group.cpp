/*
 * Resolves canvas group settings for one object by walking from it up through its parents.
 * Interaction and raycasts share that walk and differ only in the flag they ask for. An object
 * with no enabled group above it is allowed.
 */
#include "engine/ui/canvas_group.h"

#include "engine/anim/animated_property.h"
#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup);

namespace {
const bool kAnimatedGroup = AnimatedProperty::RegisterFloatOf<CanvasGroup>(
    "CanvasGroup.alpha", [](CanvasGroup& g, float a) { g.SetAlpha(a); });

// Walks the groups that count for the object, nearest first, until one answers no or
// ignores its parents.
template <typename Allows>
bool AllGroupsAllow(const SceneObject& object, Allows allows) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool last = false;
        for (const CanvasGroup* g : t->Owner().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // A refusal counts before the group's own ignore flag is read.
            if (!allows(*g)) return false;
            last = last || g->IgnoreParentGroups();
        }
        // Checked after the loop, so every enabled group on this object is asked before the walk
        // stops.
        if (last) return true;
    }
    return true;
}
}  // namespace

void CanvasGroup::Visit(FieldVisitor& v) {
    v.Field("_alpha", _alpha);
    v.Field("_interactable", _interactable);
    v.Field("_blocksRaycasts", _blocksRaycasts);
    v.Field("_ignoreParentGroups", _ignoreParentGroups);
    // Loaded values bypass SetAlpha, so the 0..1 range is restored here.
    _alpha = mathf::Clamp01(_alpha);
}

void CanvasGroup::SetAlpha(float a) {
    _alpha = mathf::Clamp01(a);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    return AllGroupsAllow(object, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace engine
