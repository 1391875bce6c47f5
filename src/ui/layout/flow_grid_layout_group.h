#pragma once
// Lays its children out in cells of one size, a fixed number of columns (or rows) wide, filling
// row by row. An incomplete last row is shifted to the right by its share of a row: one of four
// cells by a quarter of a cell pitch, three of four by three quarters (it is not centred).
// The group drives its children's anchors (its upper-left corner), sizes and positions.

#include "host/math/vector.h"
#include "host/ui/layout_group.h"

namespace fernwake::ui::layout {

class FlowGridLayoutGroup : public host::LayoutGroup {
 public:
  enum class ConstraintType { FixedColumnCount = 0, FixedRowCount = 1 };

  host::Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(host::Vector2 size);
  host::Vector2 Spacing() const { return _spacing; }
  void SetSpacing(host::Vector2 spacing);
  ConstraintType Constraint() const { return _constraint; }
  void SetConstraint(ConstraintType constraint);
  int ConstraintCount() const { return _constraintCount; }
  // A count below 2 is kept as 1.
  void SetConstraintCount(int count);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  // ⌈n ÷ count − 0.001⌉: the small bias keeps exact divisions from rounding up.
  int DividedUp(int n) const;

  host::Vector2 _cellSize{100, 100};
  host::Vector2 _spacing{0, 0};
  ConstraintType _constraint = ConstraintType::FixedColumnCount;
  int _constraintCount = 2;
};

}  // namespace fernwake::ui::layout
