#pragma once
// WinScreenNextLevelButton: the way on from a won level. A pending coin reward is granted
// first, with the coin effect: input stops and the effect shows, 0.5 s later the coins are
// added, 1.25 s after that the effect hides; then the level the profile names is loaded
// and the gameplay panel opens. Without a pending reward it goes on at once.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace kelvane {

class WinScreenNextLevelButton : public engine::Component {
public:
    ENGINE_COMPONENT(WinScreenNextLevelButton)

    /// Seconds from the click to the coins being added.
    static constexpr float kGrantDelay = 0.5f;
    /// Seconds from the coins being added to the level loading.
    static constexpr float kEffectTail = 1.25f;

    /// Declares _starsFx and _canvasGroup.
    void Visit(engine::FieldVisitor& v) override;

    /// A grant cut short by the panel closing leaves the effect hidden and input allowed;
    /// its coins stay pending.
    void OnDisable() override;

    /// Grants the pending reward (if any) and goes on to the next level.
    void OnClick();

    /// Coins granted when the player moves on; 0 once granted.
    int PendingReward() const { return _pendingReward; }
    void SetPendingReward(int coins) { _pendingReward = coins; }

private:
    engine::Routine GrantReward();

    engine::Ref<engine::SceneObject> _starsFx;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    int _pendingReward = 0;
    bool _granting = false;
};

}  // namespace kelvane
