#pragma once
// The fixture win panel (tests/fixtures/win/templates/win_panel.json): the three variants,
// the gift with marker objects that its show, open and fast-open scripts switch on, the
// prize with a skin view and a coin view (base reward 10, 20 or 30 coins), the play and
// next-level buttons and the coin effect.
#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/resource_store.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/win/win_screen_controller.h"
#include "game/win/win_screen_gift_component.h"
#include "game/win/win_screen_gift_reward_randomize.h"
#include "game/win/win_screen_next_level_button.h"
#include "game/win/win_screen_x2_button.h"
#include "tests/support/reward_screens_fixture.h"

namespace win_testing {

class WinPanelTest : public testing_support::RewardScreensTest {
protected:
    /// The panel in play, closed; ShowPanel() opens it.
    engine::SceneObject* MakePanel() {
        panel = engine::Instantiate(engine::ResourceStore::Load("templates/win_panel"));
        return panel;
    }
    void ShowPanel() {
        if (!panel) MakePanel();
        panel->SetActive(true);
    }
    void HidePanel() { panel->SetActive(false); }

    engine::SceneObject& Child(const std::string& path) const {
        return panel->GetTransform().Find(path)->Owner();
    }
    bool Shown(const std::string& path) const { return Child(path).ActiveInHierarchy(); }
    std::string Text(const std::string& path) const {
        return Child(path).GetComponent<engine::Label>()->Text();
    }
    template <typename T>
    T& Get(const std::string& path) const {
        return *Child(path).GetComponent<T>();
    }
    kelvane::WinScreenController& Controller() const {
        return *panel->GetComponent<kelvane::WinScreenController>();
    }
    kelvane::WinScreenNextLevelButton& NextButton() const {
        return Get<kelvane::WinScreenNextLevelButton>("Next");
    }
    kelvane::WinScreenGiftRewardRandomize& Prize() const {
        return Get<kelvane::WinScreenGiftRewardRandomize>("Gift/Prize");
    }

    engine::SceneObject* panel = nullptr;
};

}  // namespace win_testing
