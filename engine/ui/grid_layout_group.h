#pragma once
// GridLayoutGroup: places the children of its object in a grid of equal cells.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Space kept free inside a rectangle's edges, canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    void Visit(FieldVisitor& v);
};

/// A corner of a rectangle.
enum class ECorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

/// Where a block sits inside a larger rectangle: row (upper, middle, lower) by column
/// (left, centre, right).
enum class EAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// How the grid limits its columns or rows.
enum class EGridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

/// Lays out the active children that have a RectTransform (and no LayoutElement that
/// ignores layout), in sibling order. Each child is pinned to the group's upper-left
/// corner and sized to CellSize(). Cells fill along StartAxis() from StartCorner(), with
/// Spacing() between them and Padding() inside the edges; the block of used cells is
/// placed by ChildAlignment() within the padded rectangle. Fixed counts give the number
/// of columns (or rows); Flexible fits as many columns (or rows) as the width (height)
/// holds. Canvases run the layout before drawing and before pointer tests; ApplyLayout()
/// runs it at once.
class GridLayoutGroup : public Component {
public:
    ENGINE_COMPONENT(GridLayoutGroup)

    void Visit(FieldVisitor& v) override;

    /// Inner margins, canvas units.
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset p) { _padding = p; }
    /// Size of every cell, canvas units (default 100 x 100).
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s) { _cellSize = s; }
    /// Gaps between cells, canvas units.
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 s) { _spacing = s; }
    /// The corner the first cell is in (default UpperLeft).
    ECorner StartCorner() const { return _startCorner; }
    void SetStartCorner(ECorner c) { _startCorner = c; }
    /// The axis cells fill first: Horizontal fills rows, Vertical fills columns.
    EAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(EAxis a) { _startAxis = a; }
    /// Placement of the block of cells (default UpperLeft).
    EAlignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(EAlignment a) { _childAlignment = a; }
    /// Flexible, fixed column count or fixed row count (default Flexible).
    EGridConstraint Constraint() const { return _constraint; }
    void SetConstraint(EGridConstraint c) { _constraint = c; }
    /// Columns or rows of the fixed constraints, at least 1 (default 2).
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n);

    /// Places the children now.
    void ApplyLayout();
    /// The children the grid places, in order.
    std::vector<RectTransform*> LayoutChildren() const;

private:
    RectOffset _padding;
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{};
    ECorner _startCorner = ECorner::UpperLeft;
    EAxis _startAxis = EAxis::Horizontal;
    EAlignment _childAlignment = EAlignment::UpperLeft;
    EGridConstraint _constraint = EGridConstraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
