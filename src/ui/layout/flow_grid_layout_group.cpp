/*
 * Lays out children in equal cells, row by row, with either the columns or the rows fixed in
 * number and the other count worked out from the number of children. The two Calculate methods
 * report the space needed. SetLayoutHorizontal only sets anchors and sizes, and SetLayoutVertical
 * places the children on both axes. The setters mark the layout dirty only when a value really
 * changes.
 */
#include "ui/layout/flow_grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "host/ui/rect_transform.h"

namespace fernwake::ui::layout {

void FlowGridLayoutGroup::SetCellSize(host::Vector2 size) {
  if (size == _cellSize) return;
  _cellSize = size;
  SetDirty();
}

void FlowGridLayoutGroup::SetSpacing(host::Vector2 spacing) {
  if (spacing == _spacing) return;
  _spacing = spacing;
  SetDirty();
}

void FlowGridLayoutGroup::SetConstraint(ConstraintType constraint) {
  if (constraint == _constraint) return;
  _constraint = constraint;
  SetDirty();
}

void FlowGridLayoutGroup::SetConstraintCount(int count) {
  // Keeps the divisor in DividedUp at 1 or more.
  count = std::max(1, count);
  if (count == _constraintCount) return;
  _constraintCount = count;
  SetDirty();
}

int FlowGridLayoutGroup::DividedUp(int n) const {
  // Rounds n / count up: 7 by 3 gives 3. The 0.001 keeps a quotient that float rounding puts just
  // above a whole number from counting as one more.
  return static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(_constraintCount) - 0.001f));
}

void FlowGridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int n = static_cast<int>(rectChildren().size());
  const int columns = _constraint == ConstraintType::FixedColumnCount ? _constraintCount : DividedUp(n);
  // One spacing too many is added and taken off again: 3 columns of 100 with spacing 10 need 330 -
  // 10 = 320 plus padding.
  const float size = (_cellSize.x + _spacing.x) * static_cast<float>(columns) +
                     static_cast<float>(padding().horizontal()) - _spacing.x;
  SetLayoutInputForAxis(size, size, -1, 0);
}

void FlowGridLayoutGroup::CalculateLayoutInputVertical() {
  const int n = static_cast<int>(rectChildren().size());
  const int rows = _constraint == ConstraintType::FixedColumnCount ? DividedUp(n) : _constraintCount;
  const float size = (_cellSize.y + _spacing.y) * static_cast<float>(rows) +
                     static_cast<float>(padding().vertical()) - _spacing.y;
  SetLayoutInputForAxis(size, size, -1, 1);
}

void FlowGridLayoutGroup::SetLayoutHorizontal() {
  for (host::RectTransform* child : rectChildren()) {
    if (child->anchorMin() != host::Vector2{0, 1}) child->SetAnchorMin({0, 1});
    if (child->anchorMax() != host::Vector2{0, 1}) child->SetAnchorMax({0, 1});
    if (child->sizeDelta() != _cellSize) child->SetSizeDelta(_cellSize);
  }
}

void FlowGridLayoutGroup::SetLayoutVertical() {
  const auto& children = rectChildren();
  const int n = static_cast<int>(children.size());
  // Nothing to place; the row count below would divide by a per-row count of 0.
  if (n == 0) return;
  const bool fixedColumns = _constraint == ConstraintType::FixedColumnCount;
  const int k = fixedColumns ? _constraintCount : DividedUp(n);
  const int rowLimit = fixedColumns ? static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(k) - 0.001f))
                                    : _constraintCount;
  // A single row that is not full counts only its children, so the start offset fits what is
  // there: 2 children in 5 fixed columns give c = 2.
  const int c = k < 1 ? 1 : std::min(k, n);
  // This can be below the fixed row count: 5 children in 4 fixed rows give k = 2 and r = 3.
  int r = std::min(static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(k))), rowLimit);
  if (rowLimit < 1) r = 1;
  const float startX = GetStartOffset(0, _cellSize.x * static_cast<float>(c) + _spacing.x * static_cast<float>(c - 1));
  const float startY = GetStartOffset(1, _cellSize.y * static_cast<float>(r) + _spacing.y * static_cast<float>(r - 1));
  for (int i = 0; i < n; ++i) {
    const int row = i / c;
    float shift = 0;
    const int inRow = std::min(c, n - row * c);
    // A last row that is not full moves right by inRow / c of a cell pitch. With the 5 children
    // above, the last one is alone in its row and moves by 1/2.
    if (row + 1 == r && inRow < c) shift = static_cast<float>(inRow) / static_cast<float>(c);
    const float x = startX + (shift + static_cast<float>(i - row * c)) * (_cellSize.x + _spacing.x);
    const float y = startY + (_cellSize.y + _spacing.y) * static_cast<float>(row);
    host::RectTransform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, x, _cellSize.x);
    SetChildAlongAxis(child, 1, y, _cellSize.y);
  }
}

}  // namespace fernwake::ui::layout
