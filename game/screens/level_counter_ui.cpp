/*
 * Keeps the level display in step with the player's profile. Awake subscribes Refresh to the
 * profile's level event, OnEnable calls it as well, and OnDestroy ends the subscription. Refresh
 * reads the profile afresh each time, so no level is stored here and the event's argument can be
 * ignored.
 */
#include "game/screens/level_counter_ui.h"

#include <string>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/foundation/main_manager.h"
#include "game/levels/level_manager.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(LevelCounterUI);

void LevelCounterUI::Visit(engine::FieldVisitor& v) {
    v.Field("_bonus", _bonus);
    v.Field("_simple", _simple);
    v.Field("_levelNumber", _levelNumber);
}

void LevelCounterUI::Awake() {
    _mainManager.Reset(MainManager::Instance());
    if (MainManager* manager = _mainManager.Get())
        _levelToken = manager->GetProfile().Data().OnLevelChanged.Subscribe([this](int) { Refresh(); });
}

void LevelCounterUI::OnEnable() {
    Refresh();
}

void LevelCounterUI::OnDestroy() {
    // The profile goes with the main manager; only a live one is left.
    if (MainManager* manager = _mainManager.Get())
        manager->GetProfile().Data().OnLevelChanged.Unsubscribe(_levelToken);
    _levelToken = 0;
}

void LevelCounterUI::Refresh() {
    MainManager* manager = _mainManager.Get();
    // Without a live manager nothing is touched: the text and both objects stay as they were.
    if (!manager) return;
    const ProfileData& profile = manager->GetProfile().Data();
    const bool bonus = profile.LevelManagerSelection() ==
                       static_cast<int>(LevelManager::ELevelSelectionPool::Bonus_ST);
    // A stored level of 0 shows as "1". On a bonus level the text keeps its previous number.
    if (!bonus)
        if (engine::Label* number = _levelNumber.Get()) number->SetText(std::to_string(profile.Level() + 1));
    if (engine::SceneObject* b = _bonus.Get()) b->SetActive(bonus);
    if (engine::SceneObject* s = _simple.Get()) s->SetActive(!bonus);
}

}  // namespace kelvane
