/*
 * Does the grid arithmetic behind the list layout without keeping any state. CalculateLayout takes
 * the grid from GetGridSize, hands it to GetIndex for each element's slot, and later aligns each
 * element inside its measured cell.
 */
#include "ui/recycler/recycler_scroll_rect_layout_utility.h"

namespace fernwake::ui::recycler::RecyclerLayoutMath {

GridSize GetGridSize(Enums::ScrollDirection scrollDirection, int elementCount, int cells) {
  // Zero and negative counts become one cell per line, which also keeps the division below valid.
  if (cells < 2) cells = 1;
  // Rounds up so that a part-filled last line counts: 7 elements in 3 cells give (7 + 2) / 3 = 3
  // lines.
  const int lines = (elementCount + cells - 1) / cells;
  return scrollDirection == Enums::ScrollDirection::Vertical ? GridSize{cells, lines} : GridSize{lines, cells};
}

GridIndex GetIndex(Enums::LayoutDirection layoutDirection, int i, GridSize grid) {
  if (layoutDirection == Enums::LayoutDirection::LeftToRight) return {i % grid.columns, i / grid.columns};
  // The grid must not be empty, as this divides by its rows. With 3 rows, index 5 lands in column
  // 1, row 2.
  return {i / grid.rows, i % grid.rows};
}

host::Rect AlignElementInCell(host::TextAnchor alignment, const host::Rect& cell, host::Vector2 element) {
  const float spareX = cell.width - element.x;
  const float spareY = cell.height - element.y;
  // With y upwards, the upper alignments add all the spare height: a 40 by 20 element in a 100 by
  // 60 cell moves by (30, 40) for UpperCenter.
  float dx = 0, dy = 0;
  switch (alignment) {
    case host::TextAnchor::UpperLeft: dy = spareY; break;
    case host::TextAnchor::UpperCenter: dx = spareX / 2; dy = spareY; break;
    case host::TextAnchor::UpperRight: dx = spareX; dy = spareY; break;
    case host::TextAnchor::MiddleLeft: dy = spareY / 2; break;
    case host::TextAnchor::MiddleCenter: dx = spareX / 2; dy = spareY / 2; break;
    case host::TextAnchor::MiddleRight: dx = spareX; dy = spareY / 2; break;
    case host::TextAnchor::LowerLeft: break;
    case host::TextAnchor::LowerCenter: dx = spareX / 2; break;
    case host::TextAnchor::LowerRight: dx = spareX; break;
  }
  return {cell.x + dx, cell.y + dy, element.x, element.y};
}

host::Vector2 GetContentAnchor(Enums::ScrollDirection scrollDirection, host::TextAnchor contentAlignment) {
  return scrollDirection == Enums::ScrollDirection::Vertical ? Utilities::GetVerticalContentAnchor(contentAlignment)
                                                             : Utilities::GetHorizontalContentAnchor(contentAlignment);
}

host::Vector2 GetContentOffset(host::Vector2 anchor, host::Vector2 size) {
  return {-anchor.x * size.x, (1 - anchor.y) * size.y};
}

}  // namespace fernwake::ui::recycler::RecyclerLayoutMath
