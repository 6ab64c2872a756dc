#pragma once
// ChestData: a chest template with its weight in the room's random choice, as the chest
// room's lists hold it ({"_chestItem": "templates/...", "_weight": 10}).
#include <utility>

#include "engine/content/field_visitor.h"
#include "game/chest/i_chest_item.h"

namespace kelvane {

class ChestData {
public:
    /// Declares _chestItem (a template whose root carries an IChestItem) and _weight.
    void Visit(engine::FieldVisitor& v);

    /// The chest template.
    const engine::TemplateRef<IChestItem>& Item() const { return _chestItem; }
    /// Selection weight; a share of the sum of the list's weights.
    int Weight() const { return _weight; }

    ChestData() = default;
    ChestData(engine::TemplateRef<IChestItem> item, int weight)
        : _chestItem(std::move(item)), _weight(weight) {}

private:
    engine::TemplateRef<IChestItem> _chestItem;
    int _weight = 0;
};

}  // namespace kelvane
