/*
 * Places the children of an object in a grid of equal cells. It gathers the children that take
 * part, works out columns and rows from the constraint or the free space, aligns the block of used
 * cells inside the padding, then writes anchors, size and position to each child. Children fill
 * the cells in sibling order, so reordering them moves them in the grid.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/content/field_visitor.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_element.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GridLayoutGroup);

void RectOffset::Visit(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void GridLayoutGroup::Visit(FieldVisitor& v) {
    v.Field("_padding", _padding);
    v.Field("_cellSize", _cellSize);
    v.Field("_spacing", _spacing);
    v.Field("_startCorner", _startCorner);
    v.Field("_startAxis", _startAxis);
    v.Field("_childAlignment", _childAlignment);
    v.Field("_constraint", _constraint);
    v.Field("_constraintCount", _constraintCount);
    // Loaded data bypasses SetConstraintCount, and ApplyLayout divides by this count.
    _constraintCount = std::max(_constraintCount, 1);
}

void GridLayoutGroup::SetConstraintCount(int n) {
    _constraintCount = std::max(n, 1);
}

std::vector<RectTransform*> GridLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& o = child->Owner();
        if (!o.ActiveSelf() || o.IsDestroying()) continue;
        RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignored = false;
        // One enabled element that asks to be ignored is enough to leave the child out.
        for (const LayoutElement* e : o.GetComponents<LayoutElement>())
            ignored = ignored || (e->Enabled() && e->IgnoreLayout());
        if (!ignored) out.push_back(rt);
    }
    return out;
}

void GridLayoutGroup::ApplyLayout() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const Vector2 size = self->Size();
    const float padH = static_cast<float>(_padding.left + _padding.right);
    const float padV = static_cast<float>(_padding.top + _padding.bottom);

    // Columns and rows the rectangle allows (or the constraint fixes).
    int columns = 1, rows = 1;
    auto fits = [](float space, float cell, float gap) {
        if (cell + gap <= 0.0f) return INT_MAX;
        // A line of k cells has only k - 1 gaps, so one gap is added to the space before dividing.
        // Space 350 with cells of 100 and gaps of 10 gives 360 / 110, so 3 cells. The 0.001 keeps
        // an exact fit from losing a cell to rounding, and at least one cell is used however small
        // the space.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    if (_constraint == EGridConstraint::FixedColumnCount) {
        columns = _constraintCount;
        // Rounds up so a part-filled row counts: 7 children in 3 columns need 3 rows. The small
        // subtraction stops rounding error from adding a row to an exact division.
        rows = static_cast<int>(std::ceil(static_cast<float>(n) / columns - 0.001f));
    } else if (_constraint == EGridConstraint::FixedRowCount) {
        rows = _constraintCount;
        columns = static_cast<int>(std::ceil(static_cast<float>(n) / rows - 0.001f));
    } else {
        columns = fits(size.x - padH, _cellSize.x, _spacing.x);
        rows = fits(size.y - padV, _cellSize.y, _spacing.y);
    }

    const bool rowsFirst = _startAxis == EAxis::Horizontal;
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    const int lines = (n + perLine - 1) / perLine;
    // Limits the block to cells that are filled, so 2 children where 5 columns fit are aligned as
    // a block 2 wide.
    const int usedColumns = rowsFirst ? std::clamp(columns, 1, n) : std::clamp(columns, 1, lines);
    const int usedRows = rowsFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, n);

    // The block of used cells, placed in the padded rectangle by the alignment.
    const float blockW = usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x;
    const float blockH = usedRows * _cellSize.y + (usedRows - 1) * _spacing.y;
    const int align = static_cast<int>(_childAlignment);
    // Alignment values run three to a row: the remainder picks left, middle or right and the
    // quotient top, middle or bottom. With 60 units free, remainder 1 shifts the block by 30. A
    // block larger than the space gives a negative amount and sticks out instead.
    const float startX = _padding.left + (size.x - blockW - padH) * (align % 3) * 0.5f;
    const float startY = _padding.top + (size.y - blockH - padV) * (align / 3) * 0.5f;
    const int corner = static_cast<int>(_startCorner);

    for (int i = 0; i < n; ++i) {
        int col = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        // Odd corner values mirror the columns, and values 2 and 3 the rows: with 3 columns used,
        // column 0 becomes 2.
        if (corner % 2 == 1) col = usedColumns - 1 - col;
        if (corner / 2 == 1) row = usedRows - 1 - row;
        // Offsets from the upper-left corner, x right and y down.
        const float x = startX + (_cellSize.x + _spacing.x) * col;
        const float y = startY + (_cellSize.y + _spacing.y) * row;
        RectTransform* c = children[static_cast<std::size_t>(i)];
        const Vector2 pivot = c->Pivot();
        c->SetAnchorMin({0.0f, 1.0f});
        c->SetAnchorMax({0.0f, 1.0f});
        c->SetSizeDelta(_cellSize);
        // The position is that of the pivot, and y is negated because it points up here. A 100 x
        // 50 cell at x 10, y 20 with a centred pivot goes to (60, -45).
        c->SetAnchoredPosition({x + _cellSize.x * pivot.x, -(y + _cellSize.y * (1.0f - pivot.y))});
    }
}

}  // namespace engine
