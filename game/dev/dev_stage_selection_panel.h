#pragma once
// DevStageSelectionPanel: the developer list of every board of the level manager's pools.
//
// At creation it binds the back button to closing (destroying) the panel, takes the level
// manager (created when needed; it places the boards under the scene's level place) and
// adds one `_item` row under `_content` for each distinct board template of
// LevelManager::AllLevels() (start, main, bonus; each template once, in that order), named
// after the template's root. When `_content` lays its rows out with a GridLayoutGroup, its
// height is fitted to the rows so the list scrolls to its end. Choosing a row loads that
// template as a scene board and leaves the template as it is
// (LevelManager::LoadLevelFromScene(template, false)), then closes the panel; the profile's
// level, stage and pool stay as they were.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace kelvane {

class DevStageItem;
class Level;
class LevelManager;

class DevStageSelectionPanel : public engine::Component {
public:
    ENGINE_COMPONENT(DevStageSelectionPanel)

    /// Declares _content, _item and _backButton.
    void Visit(engine::FieldVisitor& v) override;
    /// Binds the back button, finds the level manager and fills the list.
    void Awake() override;
    /// Unbinds the back button.
    void OnDestroy() override;

    /// The rows, in list order.
    const std::vector<engine::Ref<DevStageItem>>& Items() const { return _items; }
    /// Loads the template as the board and closes the panel; nothing once closing.
    void Choose(const engine::TemplateRef<Level>& levelTemplate);
    /// Closes (destroys) the panel.
    void Close();

private:
    void Fill();
    void FitContent();

    engine::Ref<engine::RectTransform> _content;
    engine::TemplateRef<DevStageItem> _item;
    engine::Ref<engine::Button> _backButton;

    engine::Ref<LevelManager> _levelManager;
    std::vector<engine::Ref<DevStageItem>> _items;
    engine::EventToken _backToken = 0;
};

}  // namespace kelvane
