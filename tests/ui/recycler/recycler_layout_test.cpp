/*
 * Checks the arithmetic that lays out a recycling scroll list: the grid a number of elements
 * needs, the cell each one gets, the cell and element rectangles, and whether a rectangle shows in
 * the viewport. Rectangles start at their bottom-left corner and y grows upwards, so rows below a
 * top pin have negative y. Grid size and index are tested on their own and then against the result
 * of CalculateLayout, which has to agree with them.
 */
#include "ui/recycler/recycler_scroll_rect_layout_utility.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fernwake::ui::recycler {
namespace {

using host::Rect;
using host::TextAnchor;
using host::Vector2;
using Scroll = Enums::ScrollDirection;
using Fill = Enums::LayoutDirection;

struct Item final : IRecyclerElement {
  explicit Item(Vector2 size) : size(size) {}
  Vector2 Size() const override { return size; }
  Vector2 size;
};
using Layout = RecyclerScrollRectLayoutUtility<Item>;

std::vector<std::shared_ptr<Item>> Items(const std::vector<Vector2>& sizes) {
  std::vector<std::shared_ptr<Item>> items;
  for (Vector2 s : sizes) items.push_back(std::make_shared<Item>(s));
  return items;
}

// The scroll direction decides what the cell count fixes, and the other axis is rounded up: 5
// elements in 2 cells give 2 columns and 3 rows when vertical, 3 columns and 2 rows when
// horizontal. The fill direction decides the index: in 2 columns and 3 rows, element 4 is at
// column 4 % 2 = 0, row 4 / 2 = 2 row by row, but at column 4 / 3 = 1, row 4 % 3 = 1 column by
// column.
TEST(RecyclerLayoutTest, GridPlacesElementsByDirection) {
  struct Case {
    const char* name;
    Scroll scroll;
    Fill fill;
    // cells means columns when scrolling vertically and rows when scrolling horizontally; values
    // below 1 count as 1.
    int cells, count;
    GridSize grid;
    GridIndex last;
  } cases[] = {
      {"vertical, row by row", Scroll::Vertical, Fill::LeftToRight, 2, 5, {2, 3}, {0, 2}},
      {"vertical, column by column", Scroll::Vertical, Fill::TopToBottom, 2, 5, {2, 3}, {1, 1}},
      {"horizontal, row by row", Scroll::Horizontal, Fill::LeftToRight, 2, 5, {3, 2}, {1, 1}},
      {"horizontal, column by column", Scroll::Horizontal, Fill::TopToBottom, 2, 5, {3, 2}, {2, 0}},
      {"no cells is one", Scroll::Vertical, Fill::LeftToRight, 0, 3, {1, 3}, {0, 2}},
      {"negative cells is one", Scroll::Horizontal, Fill::TopToBottom, -4, 3, {3, 1}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GridSize grid = Layout::GetGridSize(c.scroll, c.count, c.cells);
    EXPECT_EQ(grid.columns, c.grid.columns);
    EXPECT_EQ(grid.rows, c.grid.rows);
    const GridIndex last = Layout::GetIndex(c.fill, c.count - 1, grid);
    EXPECT_EQ(last.column, c.last.column);
    EXPECT_EQ(last.row, c.last.row);
    // The cell of the layout agrees: 100 × 50 elements, no padding or spacing, pinned top-left.
    const auto data = Layout::CalculateLayout(Items(std::vector<Vector2>(static_cast<size_t>(c.count), {100, 50})),
                                              c.scroll, c.fill, TextAnchor::UpperLeft, c.cells, {}, {}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(data.Size, (Vector2{100.0f * static_cast<float>(c.grid.columns), 50.0f * static_cast<float>(c.grid.rows)}));
    const Rect cell = data.LayoutElements.back().CellRect;
    EXPECT_FLOAT_EQ(cell.x, 100.0f * static_cast<float>(c.last.column));
    // y is the cell's lower edge, hence the + 1: row 2 ends 3 x 50 = 150 below the top.
    EXPECT_FLOAT_EQ(cell.y, -50.0f * static_cast<float>(c.last.row + 1));
  }
}

TEST(RecyclerLayoutTest, ColumnsAndRowsTakeTheirLargestElement) {
  // 2 columns row by row; element 1 is narrower and taller than the rest.
  const auto items = Items({{100, 50}, {80, 70}, {100, 50}, {100, 50}, {100, 50}});
  const host::RectOffset padding{10, 10, 5, 5};
  struct Case {
    TextAnchor alignment;
    bool forceExpand;
    Rect first, second;
  } cases[] = {
      {TextAnchor::MiddleCenter, false, {-102, -65, 100, 50}, {12, -75, 80, 70}},
      {TextAnchor::UpperLeft, false, {-102, -55, 100, 50}, {2, -75, 80, 70}},
      {TextAnchor::LowerRight, false, {-102, -75, 100, 50}, {22, -75, 80, 70}},
      {TextAnchor::MiddleCenter, true, {-102, -75, 100, 70}, {2, -75, 100, 70}},
  };
  // Element 1 is 80 wide in a cell that starts at 2 and is 100 wide, so it begins at 2, 12 or 22
  // for left, middle and right. Element 0 is 50 high in a 70 high row whose lower edge is -75, so
  // it sits at -55, -65 or -75 for upper, middle and lower. With forceExpand the element takes the
  // whole cell and the alignment no longer matters.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const auto data = Layout::CalculateLayout(items, Scroll::Vertical, Fill::LeftToRight, TextAnchor::UpperCenter, 2,
                                              padding, {4, 6}, c.alignment, c.forceExpand);
    // 2 × 100 + 4 + 20 wide; 70 + 50 + 50 + 2 × 6 + 10 high; pinned at the top centre.
    EXPECT_EQ(data.Size, (Vector2{224, 192}));
    EXPECT_EQ(data.Anchor, (Vector2{0.5f, 1}));
    // Pinned at the top centre, the content's left edge is at -224 / 2 = -112, and the left
    // padding of 10 gives -102. The top padding of 5 and the row height of 70 give -75.
    EXPECT_EQ(data.LayoutElements[0].CellRect, (Rect{-102, -75, 100, 70}));
    EXPECT_EQ(data.LayoutElements[0].ElementRect, c.first);
    EXPECT_EQ(data.LayoutElements[1].ElementRect, c.second);
    // 5 + 70 + 6 + 50 + 6 + 50 = 187 below the top.
    EXPECT_EQ(data.LayoutElements[4].CellRect, (Rect{-102, -187, 100, 50}));
    // The last row's first element sits on the bottom and left padding.
    EXPECT_EQ(data.GetPositionRelativeToContentBottomLeft(data.LayoutElements[4]), (Vector2{10, 5}));
  }
}

TEST(RecyclerLayoutTest, EmptyListAndContentAnchors) {
  // An empty list ignores padding and spacing, and its anchor is 0, 0 rather than the 1, 1 that
  // this scroll direction and anchor give below.
  const auto empty = Layout::CalculateLayout({}, Scroll::Vertical, Fill::LeftToRight, TextAnchor::LowerRight, 3, {1, 2, 3, 4},
                                             {5, 5}, TextAnchor::MiddleCenter, false);
  EXPECT_EQ(empty.Size, (Vector2{0, 0}));
  EXPECT_EQ(empty.Anchor, (Vector2{0, 0}));
  EXPECT_TRUE(empty.LayoutElements.empty());

  // The scroll axis is pinned to its start, top (y = 1) or left (x = 0), whatever the anchor says;
  // just the other axis follows it.
  EXPECT_EQ(Layout::GetContentAnchor(Scroll::Vertical, TextAnchor::LowerRight), (Vector2{1, 1}));
  EXPECT_EQ(Layout::GetContentAnchor(Scroll::Horizontal, TextAnchor::LowerRight), (Vector2{0, 0}));
  EXPECT_EQ(Layout::GetContentAnchor(Scroll::Horizontal, TextAnchor::MiddleCenter), (Vector2{0, 0.5f}));
  // A value outside the enum falls back to the centre.
  EXPECT_EQ(Utilities::TextAnchorToAnchor(static_cast<TextAnchor>(42)), (Vector2{0.5f, 0.5f}));
  // The offset leads from the pin to the content's top-left corner: half of 200 to the left,
  // nothing vertically.
  EXPECT_EQ(Layout::GetContentOffset({0.5f, 1}, {200, 100}), (Vector2{-100, 0}));
}

// A shared edge has no area, so an element that merely touches the viewport needs no view.
// Negative sizes are put in order first: x = 30 with width -20 covers 10 to 30 and shows, x = 0
// with width -20 covers -20 to 0 and just touches.
TEST(RecyclerLayoutTest, VisibilityNeedsStrictOverlap) {
  const Rect view{0, 0, 100, 100};
  struct Case {
    const char* name;
    Rect element;
    bool visible;
  } cases[] = {
      {"inside", {10, 10, 20, 20}, true},
      {"across the right edge", {90, 10, 20, 20}, true},
      {"touching the right edge", {100, 10, 20, 20}, false},
      {"touching the bottom edge", {10, -20, 20, 20}, false},
      {"one unit in", {10, -19, 20, 20}, true},
      {"negative size, swapped corners inside", {30, 30, -20, -20}, true},
      {"negative size, touching the left edge", {0, 30, -20, 20}, false},
  };
  for (const Case& c : cases) {
    // Cell and element get the same rectangle, so the result does not depend on which one is
    // tested, and the null element shows that geometry alone decides.
    RecyclerLayoutElement<Item> e{nullptr, c.element, c.element};
    EXPECT_EQ(e.IsVisible(view), c.visible) << c.name;
  }
}

}  // namespace
}  // namespace fernwake::ui::recycler
