/*
 * Fills a scrolling list with one row per distinct board and turns a click on a row into a board
 * load. Awake binds the back button, takes the level manager and runs Fill, which clones the row
 * template and then calls FitContent, because the height depends on the number of rows. A row's
 * handler leads to Choose. Choose and the back button both end in Close, which destroys the
 * panel's object.
 */
#include "game/dev/dev_stage_selection_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/dev/dev_stage_item.h"
#include "game/foundation/dev_logger.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(DevStageSelectionPanel);

void DevStageSelectionPanel::Visit(engine::FieldVisitor& v) {
    v.Field("_content", _content);
    v.Field("_item", _item);
    v.Field("_backButton", _backButton);
}

void DevStageSelectionPanel::Awake() {
    if (engine::Button* back = _backButton.Get())
        _backToken = back->OnClick().AddListener([this] { Close(); });
    _levelManager.Reset(LevelManager::Instance());
    Fill();
}

void DevStageSelectionPanel::OnDestroy() {
    // The listener captures this, so it is removed before the panel goes; the button itself may
    // already be gone by then.
    if (engine::Button* back = _backButton.Get()) back->OnClick().RemoveListener(_backToken);
    _backToken = 0;
}

void DevStageSelectionPanel::Fill() {
    LevelManager* manager = _levelManager.Get();
    engine::RectTransform* content = _content.Get();
    DevStageItem* prototype = _item.Get();
    if (!manager || !content || !prototype) {
        engine::Log::Error("DevStageSelectionPanel on \"" + Name() +
                           "\": needs a level manager, a content area and a row template");
        return;
    }
    std::vector<std::string> seen;
    for (const engine::TemplateRef<Level>& board : manager->AllLevels()) {
        // The path identifies a template. For paths A, B, A the third entry is skipped, so rows
        // keep the order of first appearance.
        if (std::find(seen.begin(), seen.end(), board.path) != seen.end()) continue;
        seen.push_back(board.path);
        DevStageItem* item = engine::Instantiate(prototype, &content->GetTransform(), true);
        if (!item) continue;
        const engine::SceneObject* root = board.Prototype();
        // The handler keeps its own copy of the template reference, since board is only a loop
        // reference. A template without a root is labelled with its path.
        item->Setup(root ? root->Name() : board.path, [this, board] { Choose(board); });
        _items.emplace_back(item);
    }
    FitContent();
}

void DevStageSelectionPanel::FitContent() {
    engine::RectTransform* content = _content.Get();
    const auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (!grid || grid->Constraint() == engine::EGridConstraint::FixedRowCount) return;
    const engine::RectOffset& pad = grid->Padding();
    int columns = grid->ConstraintCount();
    if (grid->Constraint() == engine::EGridConstraint::Flexible) {
        // As many cells as the width holds, at least one.
        const float room = content->Size().x - static_cast<float>(pad.left + pad.right) + grid->Spacing().x;
        // n cells have only n - 1 gaps between them, so room includes one extra gap. Width 320,
        // padding 10 + 10, cells of 90 and gaps of 15 give 315 / 105 = 3 columns.
        const float step = grid->CellSize().x + grid->Spacing().x;
        columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor(room / step))) : 1;
    }
    const int count = static_cast<int>(_items.size());
    // Division rounded up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows. No items give 0 rows,
    // and the gap count below is then held at 0.
    const int rows = (count + columns - 1) / columns;
    const float height = static_cast<float>(pad.top + pad.bottom) +
                         static_cast<float>(rows) * grid->CellSize().y +
                         static_cast<float>(std::max(rows - 1, 0)) * grid->Spacing().y;
    content->SetSizeWithCurrentAnchors(engine::EAxis::Vertical, height);
}

void DevStageSelectionPanel::Choose(const engine::TemplateRef<Level>& levelTemplate) {
    if (Owner().IsDestroying()) return;
    LevelManager* manager = _levelManager.Get();
    Level* board = levelTemplate.Get();
    if (manager && board) {
        manager->LoadLevelFromScene(board, false);
        DevLogger::Log("Board: " + board->Owner().Name());
    } else {
        engine::Log::Error("DevStageSelectionPanel: cannot load the board \"" + levelTemplate.path + "\"");
    }
    // Reached after a failed load too, so the panel closes either way.
    Close();
}

void DevStageSelectionPanel::Close() { engine::SceneObject::Destroy(&Owner()); }

}  // namespace kelvane
