#pragma once
// LevelCounterUI: the level number (Level + 1), or a bonus badge on bonus levels.
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class MainManager;

class LevelCounterUI : public engine::Component {
public:
    ENGINE_COMPONENT(LevelCounterUI)

    void Visit(engine::FieldVisitor& v) override;
    /// Takes the profile and follows its level changes until destroyed.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Shows `_bonus` on a bonus level, else `_simple` with the number.
    void Refresh();

private:
    engine::Ref<engine::SceneObject> _bonus;
    engine::Ref<engine::SceneObject> _simple;
    engine::Ref<engine::Label> _levelNumber;

    engine::Ref<MainManager> _mainManager;
    engine::EventToken _levelToken = 0;
};

}  // namespace kelvane
