#pragma once
// DevGameplayPanel: developer buttons over the board: the stage list, complete the
// current stage, and go on to the next level.
//
// At creation it binds its buttons: the stage selection button makes a copy of
// `_stageSelector` under the panel's parent; complete stage ends the board as a win
// once (LevelManager::SkipCurrentStage); next level runs the routine below. The previous
// level and reset stage buttons are bound to nothing (the settings panel's level buttons
// move back).
//
// Next level: remembers the profile's level and pool, then, while the level is not higher
// and the pool the same, ends the board as a win and waits one frame. It stops early,
// with a log line, when a win changed neither the level, the stage nor the pool: nothing
// is advancing the profile then, and winning again would only repeat that.
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
}

namespace kelvane {

class DevStageSelectionPanel;

class DevGameplayPanel : public engine::Component {
public:
    ENGINE_COMPONENT(DevGameplayPanel)

    /// Declares the five buttons, then _stageSelector.
    void Visit(engine::FieldVisitor& v) override;
    /// Binds the buttons.
    void Awake() override;
    /// Unbinds the buttons.
    void OnDestroy() override;

    /// Makes a copy of the stage selection panel under this panel's parent; returns it,
    /// or nullptr (logged) when the template does not load.
    DevStageSelectionPanel* OpenStageSelection();
    /// Ends the current board as a win, once.
    void CompleteStage();
    /// Starts the next-level routine (see above); nothing while it runs.
    void NextLevel();

private:
    engine::Routine NextLevelRoutine();

    engine::Ref<engine::Button> _stageSelectionButton;
    engine::Ref<engine::Button> _prevLevelButton;
    engine::Ref<engine::Button> _nextLevelButton;
    engine::Ref<engine::Button> _completeStageButton;
    engine::Ref<engine::Button> _resetStageButton;
    engine::TemplateRef<DevStageSelectionPanel> _stageSelector;

    engine::EventToken _stageSelectionToken = 0;
    engine::EventToken _nextLevelToken = 0;
    engine::EventToken _completeStageToken = 0;
};

}  // namespace kelvane
