#pragma once
// CanvasGroup: opacity and input settings for a whole subtree of a canvas.
#include "engine/content/type_registry.h"

namespace engine {

class SceneObject;

/// Applies to its object and every descendant while enabled and active:
/// - Alpha() multiplies the opacity of every graphic below (groups nest by product);
/// - BlocksRaycasts() false lets the pointer through every graphic below, as if absent;
/// - Interactable() false stops every press, click and drag of the handlers below
///   (buttons show disabled), while the graphics still stop the pointer.
/// IgnoreParentGroups() makes this group the last one that counts, going up.
class CanvasGroup : public Component {
public:
    ENGINE_COMPONENT(CanvasGroup)

    void Visit(FieldVisitor& v) override;

    /// Opacity of the subtree, 0..1 (default 1).
    float Alpha() const { return _alpha; }
    void SetAlpha(float a);
    /// Whether handlers below take input (default true).
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// Whether graphics below stop the pointer (default true).
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    /// Whether groups above this one are ignored (default false).
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    /// True when every group that counts for the object allows interaction.
    static bool AllowsInteraction(const SceneObject& object);
    /// True when every group that counts for the object lets its graphics stop the pointer.
    static bool AllowsRaycasts(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
