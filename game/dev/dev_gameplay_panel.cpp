/*
 * Drives the board from developer buttons by winning it through the level manager. Awake binds
 * three buttons and keeps one token for each, which OnDestroy needs to unbind them. Completing a
 * stage is a single win, while the next-level routine repeats wins over several frames and watches
 * the profile to learn when to stop.
 */
#include "game/dev/dev_gameplay_panel.h"

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/dev/dev_stage_selection_panel.h"
#include "game/foundation/dev_logger.h"
#include "game/foundation/main_manager.h"
#include "game/levels/level_manager.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevGameplayPanel);

void DevGameplayPanel::Visit(engine::FieldVisitor& v) {
    v.Field("_stageSelectionButton", _stageSelectionButton);
    v.Field("_prevLevelButton", _prevLevelButton);
    v.Field("_nextLevelButton", _nextLevelButton);
    v.Field("_completeStageButton", _completeStageButton);
    v.Field("_resetStageButton", _resetStageButton);
    v.Field("_stageSelector", _stageSelector);
}

void DevGameplayPanel::Awake() {
    if (engine::Button* b = _stageSelectionButton.Get())
        _stageSelectionToken = b->OnClick().AddListener([this] { OpenStageSelection(); });
    if (engine::Button* b = _completeStageButton.Get())
        _completeStageToken = b->OnClick().AddListener([this] { CompleteStage(); });
    if (engine::Button* b = _nextLevelButton.Get())
        _nextLevelToken = b->OnClick().AddListener([this] { NextLevel(); });
}

void DevGameplayPanel::OnDestroy() {
    if (engine::Button* b = _stageSelectionButton.Get()) b->OnClick().RemoveListener(_stageSelectionToken);
    if (engine::Button* b = _completeStageButton.Get()) b->OnClick().RemoveListener(_completeStageToken);
    if (engine::Button* b = _nextLevelButton.Get()) b->OnClick().RemoveListener(_nextLevelToken);
    // Zero stands for no listener, the same value the tokens start with.
    _stageSelectionToken = _completeStageToken = _nextLevelToken = 0;
}

DevStageSelectionPanel* DevGameplayPanel::OpenStageSelection() {
    DevStageSelectionPanel* prototype = _stageSelector.Get();
    if (!prototype) {
        engine::Log::Error("DevGameplayPanel on \"" + Name() + "\": the stage selection panel \"" +
                           _stageSelector.path + "\" does not load or has no DevStageSelectionPanel");
        return nullptr;
    }
    return engine::Instantiate(prototype, GetTransform().Parent(), true);
}

void DevGameplayPanel::CompleteStage() {
    if (LevelManager* manager = LevelManager::Instance()) manager->SkipCurrentStage();
}

void DevGameplayPanel::NextLevel() {
    // A second tap while it runs would win twice a frame and could pass a bonus board.
    if (RunningRoutines() > 0) return;
    StartRoutine(NextLevelRoutine());
}

engine::Routine DevGameplayPanel::NextLevelRoutine() {
    MainManager* main = MainManager::Instance();
    if (!main) co_return;
    // A reference, not a copy: the loop below relies on seeing the changes that each win makes to
    // the profile.
    const ProfileData& profile = main->GetProfile().Data();
    const int level = profile.Level();
    const int pool = profile.LevelManagerSelection();
    // From level 4, stage 0, a win that only moves the profile to stage 1 keeps both conditions
    // true, so the next frame wins again. A win that makes the level 5, or changes the pool, ends
    // the loop.
    while (profile.Level() <= level && profile.LevelManagerSelection() == pool) {
        // Looked up again on each pass, since the manager may have gone during the frame waited
        // below.
        LevelManager* manager = LevelManager::Instance();
        if (!manager) co_return;
        // Taken before each win, because the values from the start of the routine cannot tell
        // whether this one win moved anything.
        const int stageBefore = profile.Stage();
        const int levelBefore = profile.Level();
        manager->SkipCurrentStage();
        if (profile.Level() == levelBefore && profile.Stage() == stageBefore &&
            profile.LevelManagerSelection() == pool) {
            DevLogger::Log("Next level: a won board did not move the profile on; stopped");
            co_return;
        }
        // Lets the game run a frame between two wins, so the loop does not spend them all in one.
        co_await engine::NextFrame{};
    }
}

}  // namespace kelvane
