/*
 * Checks where a grid layout group puts its children and how large it makes them. A shared fixture
 * builds one grid area with fixed cell size, spacing and padding. The tests add small child
 * rectangles, change the grid's settings, run the layout and compare each child's offset from the
 * area's upper-left corner with a computed one. A table of cases varies constraint, start corner,
 * axis and alignment, while the last test lets a tap trigger the layout instead of calling it
 * directly.
 */
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/layout_element.h"
#include "ui_test_fixture.h"

using namespace engine;

namespace {

class GridLayout : public kelvane_test::UITest {
protected:
    // A 1000 x 800 grid area pinned to the canvas's centre (screen x 40..1040, y 560..1360).
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        area = MakeRect("Grid", *canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1000, 800});
        grid = area->Owner().AddComponent<GridLayoutGroup>();
        grid->SetCellSize({200, 100});
        grid->SetSpacing({10, 20});
        // Left 5 and top 7 are the only padding, so the first cell starts at (5, 7). With the
        // spacing above, cells repeat every 210 units across and 120 down.
        grid->SetPadding({5, 0, 7, 0});
    }

    // Cells start at 30 x 30, unlike the grid's 200 x 100, so a cell's size shows whether the
    // layout touched it. Creation order is the order the tests expect them to be placed in.
    std::vector<RectTransform*> AddCells(int n) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                MakeRect("Cell", *area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {30, 30}));
        return out;
    }

    // The cell's upper-left corner as an offset from the area's upper-left corner (x right,
    // y down), in canvas units.
    static Vector2 Offset(const RectTransform& area, const RectTransform& cell) {
        const Rect a = area.ScreenRect(), c = cell.ScreenRect();
        // Screen y grows upwards, so a rectangle's top is y + height, and subtracting the cell's
        // top from the area's gives a distance downwards.
        return {c.x - a.x, (a.y + a.height) - (c.y + c.height)};
    }

    Canvas* canvas = nullptr;
    RectTransform* area = nullptr;
    GridLayoutGroup* grid = nullptr;
};

TEST_F(GridLayout, ThreeColumnsFillRowByRowFromTheUpperLeft) {
    grid->SetConstraint(EGridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto cells = AddCells(7);
    cells[2]->SetPivot({0, 1});  // any pivot: the cell is placed by its rectangle
    grid->ApplyLayout();
    for (int i = 0; i < 7; ++i) {
        // Both divisions are done on integers before the cast: cell 5 gives column 2, row 1, so
        // its offset is (425, 127).
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        const Vector2 o = Offset(*area, *cells[i]);
        EXPECT_NEAR(o.x, 5 + col * 210, 0.01f) << "cell " << i;
        EXPECT_NEAR(o.y, 7 + row * 120, 0.01f) << "cell " << i;
        EXPECT_EQ(cells[i]->Size(), (Vector2{200, 100}));
    }
}

struct GridCase {
    const char* name;
    EGridConstraint constraint;
    int count;
    ECorner corner;
    EAxis axis;
    EAlignment alignment;
    int cells;
    // Needs at least `cells` entries, as the test indexes it unchecked. Columns and rows count
    // from the block's upper left whatever the start corner.
    std::vector<std::pair<int, int>> columnRow;  // expected cell of each child
    // Belongs to column 0, row 0, which need not hold the first child: starting from the lower
    // right, child 0 is expected at {1, 1}, offset (215, 127).
    Vector2 firstOffset;                         // the upper-left cell's offset
};

class GridCases : public GridLayout, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridCases, CellsGoWhereTheSettingsSay) {
    const GridCase& gc = GetParam();
    grid->SetConstraint(gc.constraint);
    grid->SetConstraintCount(gc.count);
    grid->SetStartCorner(gc.corner);
    grid->SetStartAxis(gc.axis);
    grid->SetChildAlignment(gc.alignment);
    auto cells = AddCells(gc.cells);
    grid->ApplyLayout();
    for (int i = 0; i < gc.cells; ++i) {
        const auto [col, row] = gc.columnRow[static_cast<std::size_t>(i)];
        const Vector2 o = Offset(*area, *cells[i]);
        EXPECT_NEAR(o.x, gc.firstOffset.x + col * 210.0f, 0.01f) << gc.name << " cell " << i;
        EXPECT_NEAR(o.y, gc.firstOffset.y + row * 120.0f, 0.01f) << gc.name << " cell " << i;
    }
}

// In the last case a lone cell sits flush right at x 800 although three columns are allowed, so
// alignment uses the columns occupied, not the constraint count.
INSTANTIATE_TEST_SUITE_P(
    Settings, GridCases,
    ::testing::Values(
        // 1000 wide holds four 200-unit cells with 10 between (5 padding on the left).
        GridCase{"flexible",
                 EGridConstraint::Flexible,
                 1,
                 ECorner::UpperLeft,
                 EAxis::Horizontal,
                 EAlignment::UpperLeft,
                 6,
                 {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}},
                 {5, 7}},
        GridCase{"two rows, columns first",
                 EGridConstraint::FixedRowCount,
                 2,
                 ECorner::UpperLeft,
                 EAxis::Vertical,
                 EAlignment::UpperLeft,
                 5,
                 {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}},
                 {5, 7}},
        GridCase{"from the lower right",
                 EGridConstraint::FixedColumnCount,
                 2,
                 ECorner::LowerRight,
                 EAxis::Horizontal,
                 EAlignment::UpperLeft,
                 4,
                 {{1, 1}, {0, 1}, {1, 0}, {0, 0}},
                 {5, 7}},
        // A 2 x 1 block (410 x 100) centred in the padded 995 x 793 area.
        GridCase{"centred",
                 EGridConstraint::FixedColumnCount,
                 2,
                 ECorner::UpperLeft,
                 EAxis::Horizontal,
                 EAlignment::MiddleCenter,
                 2,
                 {{0, 0}, {1, 0}},
                 {5 + (995 - 410) * 0.5f, 7 + (793 - 100) * 0.5f}},
        GridCase{"lower right aligned",
                 EGridConstraint::FixedColumnCount,
                 3,
                 ECorner::UpperLeft,
                 EAxis::Horizontal,
                 EAlignment::LowerRight,
                 1,
                 {{0, 0}},
                 {5 + 995 - 200, 7 + 793 - 100}}),
    [](const ::testing::TestParamInfo<GridCase>& info) {
        std::string n = info.param.name;
        // Test names can't hold spaces or punctuation, so "lower right aligned" becomes
        // "lower_right_aligned". Names must stay distinct after this replacement.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(GridLayout, InactiveAndIgnoredChildrenKeepOutAndCanvasesLayOutBeforeHits) {
    grid->SetConstraint(EGridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto cells = AddCells(4);
    cells[0]->Owner().SetActive(false);
    cells[1]->Owner().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    // Tiles with buttons: laid out by the canvas before the tap is tested.
    int clicks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        cells[2 + i]->Owner().AddComponent<Image>();
        // The counters are captured by reference and the index by value, since `i` changes and
        // ends with the loop.
        cells[2 + i]->Owner().AddComponent<Button>()->OnClick().AddListener(
            [&clicks, i] { ++clicks[i]; });
    }
    // The second laid-out tile's centre: x 40 + 5 + 210 + 100, y 1360 - 7 - 50.
    Tap(1, {355, 1303});
    // Without a layout pass both tiles would still sit at the area's centre, (540, 960), and the
    // tap would miss them.
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_NEAR(Offset(*area, *cells[2]).x, 5.0f, 0.01f);
    EXPECT_EQ(cells[1]->Size(), (Vector2{30, 30}));  // left alone
    EXPECT_EQ(grid->LayoutChildren(), (std::vector<RectTransform*>{cells[2], cells[3]}));
}

}  // namespace
