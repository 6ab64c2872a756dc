/*
 * Turns the profile's level and stage into two numbers and a row of coloured cells, or swaps the
 * bar for a text on bonus levels. Both profile events lead to the same Refresh(), which rereads
 * everything from the profile and ignores the event's argument. The manager is looked up once, in
 * Awake, and held by handle.
 */
#include "game/screens/stages_panel.h"

#include <string>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/foundation/main_manager.h"
#include "game/levels/level_manager.h"
#include "game/screens/stage_item.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(StagesPanel);

void StagesPanel::Visit(engine::FieldVisitor& v) {
    v.Field("_text", _text);
    v.Field("_progressBar", _progressBar);
    v.Field("_stageItems", _stageItems);
    v.Field("_currentLevelNumber", _currentLevelNumber);
    v.Field("_nextLevelNumber", _nextLevelNumber);
}

void StagesPanel::Awake() {
    _mainManager.Reset(MainManager::Instance());
    MainManager* manager = _mainManager.Get();
    // Without a manager here nothing is subscribed, and later Refresh() calls return early, since
    // the lookup is not repeated.
    if (!manager) return;
    ProfileData& profile = manager->GetProfile().Data();
    _levelToken = profile.OnLevelChanged.Subscribe([this](int) { Refresh(); });
    _stageToken = profile.OnStageChanged.Subscribe([this](int) { Refresh(); });
}

void StagesPanel::OnEnable() {
    Refresh();
}

void StagesPanel::OnDestroy() {
    // The profile goes with the main manager; only a live one is left.
    if (MainManager* manager = _mainManager.Get()) {
        ProfileData& profile = manager->GetProfile().Data();
        profile.OnLevelChanged.Unsubscribe(_levelToken);
        profile.OnStageChanged.Unsubscribe(_stageToken);
    }
    _levelToken = _stageToken = 0;
}

void StagesPanel::Refresh() {
    MainManager* manager = _mainManager.Get();
    if (!manager) return;
    const ProfileData& profile = manager->GetProfile().Data();
    const bool bonus = profile.LevelManagerSelection() ==
                       static_cast<int>(LevelManager::ELevelSelectionPool::Bonus_ST);
    if (engine::SceneObject* bar = _progressBar.Get()) bar->SetActive(!bonus);
    if (engine::Label* text = _text.Get()) text->SetEnabled(bonus);
    // On a bonus level the numbers and cells keep their last content until the next refresh on a
    // normal level.
    if (bonus) return;
    if (engine::Label* current = _currentLevelNumber.Get())
        current->SetText(std::to_string(profile.Level() + 1));
    if (engine::Label* next = _nextLevelNumber.Get()) next->SetText(std::to_string(profile.Level() + 2));
    const int stage = profile.Stage();
    // With stage 2 and five items, items 0 and 1 are complete, 2 is current, 3 and 4 are open. A
    // stage of 5 or more would mark all five complete. An unset entry is skipped but still uses up
    // its index.
    for (std::size_t i = 0; i < _stageItems.size(); ++i) {
        StageItem* item = _stageItems[i].Get();
        if (!item) continue;
        const int index = static_cast<int>(i);
        if (index < stage)
            item->SetComplete();
        else if (index == stage)
            item->SetCurrent();
        else
            item->SetOpen();
    }
}

}  // namespace kelvane
