#pragma once
// StagesPanel: the stage bar of the current level, with the level numbers at both ends;
// on bonus levels a text stands in its place.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class MainManager;
class StageItem;

class StagesPanel : public engine::Component {
public:
    ENGINE_COMPONENT(StagesPanel)

    void Visit(engine::FieldVisitor& v) override;
    /// Takes the profile and follows its level and stage changes until destroyed.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Shows the profile's level and stage: items below the stage complete, the stage's
    /// item current, the rest open; numbers Level + 1 and Level + 2.
    void Refresh();

private:
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::SceneObject> _progressBar;
    std::vector<engine::Ref<StageItem>> _stageItems;
    engine::Ref<engine::Label> _currentLevelNumber;
    engine::Ref<engine::Label> _nextLevelNumber;

    engine::Ref<MainManager> _mainManager;
    engine::EventToken _levelToken = 0;
    engine::EventToken _stageToken = 0;
};

}  // namespace kelvane
