/*
 * Turns a list of sized elements into the content's size and anchor plus one cell and one element
 * rectangle per element. CalculateLayout first assigns grid slots and measures columns and rows,
 * then totals them, and only then places the rectangles, since their origin depends on the full
 * size. Nothing is cached here, so a change of elements, padding or spacing takes a new call. The
 * template needs only Size() from an element; the arithmetic sits in RecyclerLayoutMath.
 */
#pragma once
// The grid layout of a virtualised list, computed once per element list: elements fill a grid of
// `cells` columns (vertical lists) or rows (horizontal lists), row by row (LeftToRight) or column
// by column (TopToBottom). Each column is as wide as its widest element and each row as high as
// its tallest, so elements of different sizes share one grid; an element smaller than its cell
// sits in it by the element alignment (or fills it with forceExpand).

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "host/math/rect.h"
#include "host/math/text_anchor.h"
#include "host/math/vector.h"
#include "ui/recycler/recycler_types.h"
#include "ui/recycler/utilities.h"

namespace fernwake::ui::recycler {

// Columns times rows can exceed the element count, so some slots may stay empty.
struct GridSize {
  int columns = 0, rows = 0;
};
// Zero-based; row 0 is the topmost row, although y grows upwards.
struct GridIndex {
  int column = 0, row = 0;
};

// The parts that do not depend on the element type.
namespace RecyclerLayoutMath {
GridSize GetGridSize(Enums::ScrollDirection scrollDirection, int elementCount, int cells);
GridIndex GetIndex(Enums::LayoutDirection layoutDirection, int i, GridSize gridSize);
host::Rect AlignElementInCell(host::TextAnchor alignment, const host::Rect& cell, host::Vector2 element);
host::Vector2 GetContentAnchor(Enums::ScrollDirection scrollDirection, host::TextAnchor contentAlignment);
// The content's top-left corner seen from its pivot.
host::Vector2 GetContentOffset(host::Vector2 anchor, host::Vector2 size);
}  // namespace RecyclerLayoutMath

template <class TElement>
class RecyclerScrollRectLayoutUtility {
 public:
  using ElementPtr = std::shared_ptr<TElement>;

  // Entry i of the result belongs to element i whatever the layout direction. The list relies on
  // this: it uses one index for elements, layout records and shown views.
  static RecyclerLayoutData<TElement> CalculateLayout(const std::vector<ElementPtr>& elements,
                                                      Enums::ScrollDirection scrollDirection,
                                                      Enums::LayoutDirection layoutDirection,
                                                      host::TextAnchor contentAlignment, int cells,
                                                      const host::RectOffset& padding, host::Vector2 spacing,
                                                      host::TextAnchor elementAlignment, bool forceExpand) {
    RecyclerLayoutData<TElement> data;
    const int count = static_cast<int>(elements.size());
    // An empty list would give a grid with no rows or no columns, and the first-column and
    // first-row accesses below would be out of range.
    if (count == 0) return data;
    const GridSize grid = RecyclerLayoutMath::GetGridSize(scrollDirection, count, cells);

    // Slots and sizes are kept from the measuring pass, so Size() is asked once per element and
    // placement uses the same values as measurement.
    std::vector<GridIndex> index(static_cast<size_t>(count));
    std::vector<host::Vector2> sizes(static_cast<size_t>(count));
    // A column or row that receives no element stays at zero but still counts for spacing. Four
    // elements laid top to bottom in 3 columns by 2 rows leave the third column empty.
    std::vector<float> widths(static_cast<size_t>(grid.columns), 0.0f);
    std::vector<float> heights(static_cast<size_t>(grid.rows), 0.0f);
    for (int i = 0; i < count; ++i) {
      const GridIndex at = RecyclerLayoutMath::GetIndex(layoutDirection, i, grid);
      // A null element counts as zero-sized and keeps its slot, so later indices do not shift.
      const host::Vector2 size = elements[static_cast<size_t>(i)] != nullptr ? elements[static_cast<size_t>(i)]->Size()
                                                                            : host::Vector2{};
      index[static_cast<size_t>(i)] = at;
      sizes[static_cast<size_t>(i)] = size;
      float& w = widths[static_cast<size_t>(at.column)];
      float& h = heights[static_cast<size_t>(at.row)];
      w = std::max(w, size.x);
      h = std::max(h, size.y);
    }

    // Spacing lies only between columns: three columns of 100 with spacing 10 and padding 5 on
    // both sides give 20 + 10 + 300 = 330.
    float width = spacing.x * static_cast<float>(grid.columns - 1) + static_cast<float>(padding.horizontal());
    for (float w : widths) width += w;
    float height = spacing.y * static_cast<float>(grid.rows - 1) + static_cast<float>(padding.vertical());
    for (float h : heights) height += h;
    const host::Vector2 anchor = RecyclerLayoutMath::GetContentAnchor(scrollDirection, contentAlignment);

    std::vector<float> xs(static_cast<size_t>(grid.columns));
    // Positions are measured from the content's pivot, which the list sets to this anchor. With
    // width 200, anchor x 0.5 and left padding 10, the first column starts at 10 - 100 = -90.
    xs[0] = static_cast<float>(padding.left) - width * anchor.x;
    for (size_t c = 1; c < xs.size(); ++c) xs[c] = xs[c - 1] + widths[c - 1] + spacing.x;
    std::vector<float> ys(static_cast<size_t>(grid.rows));
    // Each y is the lower edge of its row, so the row's own height is subtracted. With a top
    // anchor, top padding 5, spacing 10 and heights 50 and 30, the rows sit at -55 and -55 - 30 -
    // 10 = -95.
    ys[0] = height * (1 - anchor.y) - heights[0] - static_cast<float>(padding.top);
    for (size_t r = 1; r < ys.size(); ++r) ys[r] = ys[r - 1] - heights[r] - spacing.y;

    data.Size = {width, height};
    data.Anchor = anchor;
    data.LayoutElements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const GridIndex at = index[static_cast<size_t>(i)];
      const host::Rect cell{xs[static_cast<size_t>(at.column)], ys[static_cast<size_t>(at.row)],
                            widths[static_cast<size_t>(at.column)], heights[static_cast<size_t>(at.row)]};
      // The cell is kept beside the element's rectangle, but the list's visibility test reads only
      // the latter. With forceExpand the two are equal.
      const host::Rect element =
          forceExpand ? cell : RecyclerLayoutMath::AlignElementInCell(elementAlignment, cell, sizes[static_cast<size_t>(i)]);
      data.LayoutElements.push_back({elements[static_cast<size_t>(i)], element, cell});
    }
    return data;
  }

  // This and the functions below only forward, so a change to the arithmetic belongs in
  // RecyclerLayoutMath, which CalculateLayout calls directly.
  static GridSize GetGridSize(Enums::ScrollDirection scrollDirection, int elementCount, int cells) {
    return RecyclerLayoutMath::GetGridSize(scrollDirection, elementCount, cells);
  }
  static GridIndex GetIndex(Enums::LayoutDirection layoutDirection, int i, GridSize gridSize) {
    return RecyclerLayoutMath::GetIndex(layoutDirection, i, gridSize);
  }
  static host::Rect AlignElementInCell(host::TextAnchor alignment, const host::Rect& cell, host::Vector2 element) {
    return RecyclerLayoutMath::AlignElementInCell(alignment, cell, element);
  }
  static host::Vector2 GetContentAnchor(Enums::ScrollDirection scrollDirection, host::TextAnchor contentAlignment) {
    return RecyclerLayoutMath::GetContentAnchor(scrollDirection, contentAlignment);
  }
  static host::Vector2 GetContentOffset(host::Vector2 anchor, host::Vector2 size) {
    return RecyclerLayoutMath::GetContentOffset(anchor, size);
  }
};

}  // namespace fernwake::ui::recycler
