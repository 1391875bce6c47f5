/*
 * Pins the arithmetic of the integer grid types and of the float points that map onto them. The
 * rule behind most expectations is that an area is anchored at its highest cell and extends toward
 * lower coordinates: anchor (5,5) with size 2x3 covers 4..5 on the first axis and 3..5 on the
 * second. The cell listing, the corner, the containment and overlap tests and the growing of an
 * area all rest on it. The tests work on plain values and share no state.
 */
#include "foundation/grid/grid_coordinates.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace fernwake::foundation::testing {
namespace {

// Keeps the order of iteration, so the comparisons below check the sequence of the cells as well
// as the set.
std::vector<GridIndex> Cells(const GridArea& area) {
  std::vector<GridIndex> cells;
  for (GridIndex cell : area.Indices()) cells.push_back(cell);
  return cells;
}

TEST(GridCoordinatesTest, TextForms) {
  EXPECT_EQ(GridIndex(12, 7).ToString(), "(12,7)");
  // The widest cell text there is: both coordinates at their lowest.
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(GridIndex(lowest, lowest).ToString(), "(-2147483648,-2147483648)");
  EXPECT_EQ(GridIndex(highest, 0).ToString(), "(2147483647,0)");
  EXPECT_EQ(GridSize(2, 3).ToString(), "(2x3)");
  EXPECT_EQ(GridArea(GridIndex(12, 7), GridSize(2, 3)).ToString(), "((12,7);(2x3))");
  EXPECT_EQ(GridArea::Invalid.ToString(), "((-1,-1);(-1x-1))");
  // Points are written with a space after the comma and without trailing zeros, cells without the
  // space.
  EXPECT_EQ(GridPoint(4.0f, 3.5f).ToString(), "(4, 3.5)");
}

TEST(GridCoordinatesTest, HashesAndEquality) {
  // The hash is the first number plus 1000 times the second: 1 + 2 * 1000 = 2001. An area adds the
  // hashes of its index and its size, so different areas can share one, for example (3,4) with
  // size 1x2 and (1,2) with size 3x4.
  EXPECT_EQ(GridSize(1, 2).HashCode(), 2001);
  EXPECT_EQ(GridSize(2, 1).HashCode(), 1002);
  EXPECT_EQ(GridIndex(3, 4).HashCode(), 4003);
  EXPECT_EQ(GridArea(3, 4, 1, 2).HashCode(), 4003 + 2001);
  EXPECT_NE(GridArea(3, 4, 1, 2), GridArea(3, 4, 2, 1));
  EXPECT_TRUE(GridIndex::Invalid.IsInvalid());
  // One negative coordinate is enough to make a cell invalid; the same holds for a size.
  EXPECT_TRUE(GridIndex(0, -1).IsInvalid());
  EXPECT_FALSE(GridIndex(0, 0).IsInvalid());
  EXPECT_TRUE(GridSize(-1, 0).IsInvalid());
  EXPECT_EQ(GridSize(3, 5).Half(), GridPoint(1.5f, 2.5f));
  // The product, ten billion, doesn't fit in 32 bits and must be computed in 64.
  EXPECT_EQ(GridSize(100000, 100000).Magnitude(), 10000000000LL);
}

TEST(GridCoordinatesTest, AreaCellsTopAndCenter) {
  const GridArea area(GridIndex(5, 5), GridSize(2, 3));
  // The first coordinate runs fastest, and both start at their lowest value.
  EXPECT_EQ(Cells(area), (std::vector<GridIndex>{{4, 3}, {5, 3}, {4, 4}, {5, 4}, {4, 5}, {5, 5}}));
  // Top is the lowest cell: 5 - 2 + 1 = 4 and 5 - 3 + 1 = 3. Center is the anchor less half the
  // size: 5 - 1 = 4 and 5 - 1.5 = 3.5.
  EXPECT_EQ(area.Top(), GridPoint(4, 3));
  EXPECT_EQ(area.Center(), GridPoint(4.0f, 3.5f));
  EXPECT_TRUE(Cells(GridArea(5, 5, 0, 3)).empty());
  EXPECT_TRUE(Cells(GridArea(5, 5, 2, -1)).empty());
  EXPECT_EQ(Cells(GridArea(0, 0, 1, 1)), (std::vector<GridIndex>{{0, 0}}));
}

TEST(GridCoordinatesTest, AreaCellsKeepTheirCopyAndEndAtTheIntLimit) {
  GridArea area(1, 1, 2, 2);
  // The range must hold its own copy of the area. If it referred to the variable, the assignment
  // below would turn the listing into the single cell (9,9).
  auto range = area.Indices();
  area = GridArea(9, 9, 1, 1);
  std::vector<GridIndex> cells;
  for (GridIndex cell : range) cells.push_back(cell);
  EXPECT_EQ(cells, (std::vector<GridIndex>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

  constexpr int32_t max = std::numeric_limits<int32_t>::max();
  // The listing has to stop at the last cell without counting past it, since max + 1 overflows.
  EXPECT_EQ(Cells(GridArea(max, max, 2, 1)), (std::vector<GridIndex>{{max - 1, max}, {max, max}}));
}

TEST(GridCoordinatesTest, Neighbours) {
  struct Case {
    Direction direction;
    GridIndex expected;
  };
  // NE and SW move the second coordinate by -1 and +1, NW and SE the first. In a combined
  // direction the axes add up, and where two opposites meet the one that lowers the coordinate
  // wins: NW_SE moves like NW, SW_NE like NE, and all four together give (4,4).
  const Case cases[] = {
      {Direction::NE, {5, 4}},    {Direction::SE, {6, 5}},    {Direction::SW, {5, 6}},
      {Direction::NW, {4, 5}},    {Direction::NW_SE, {4, 5}}, {Direction::SE_NE, {6, 4}},
      {Direction::SW_NE, {5, 4}}, {Direction::None, {5, 5}},  {Direction::NW_SW_SE_NE, {4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridIndex(5, 5).GetNeighbour(c.direction), c.expected) << static_cast<int>(c.direction);
  }
  // Neighbours share an edge; the cell itself and diagonal cells don't count.
  EXPECT_TRUE(GridIndex(5, 5).IsNeighbour({5, 4}));
  EXPECT_TRUE(GridIndex(5, 5).IsNeighbour({6, 5}));
  EXPECT_FALSE(GridIndex(5, 5).IsNeighbour({5, 5}));
  EXPECT_FALSE(GridIndex(5, 5).IsNeighbour({6, 6}));
}

TEST(GridCoordinatesTest, PointsRoundDownAndInterpolateClamped) {
  // Rounding goes down, not toward zero: -0.5 belongs to cell -1.
  EXPECT_EQ(GridIndex(GridPoint(-0.5f, 2.9f)), GridIndex(-1, 2));
  // A zero vector has no direction; it stays zero where a plain division by its length would give
  // NaN.
  EXPECT_EQ(GridPoint(0, 0).Normalized(), GridPoint(0, 0));
  EXPECT_NEAR(GridPoint(3, 4).Normalized().U, 0.6f, 1e-4f);
  EXPECT_EQ(GridPoint::Lerp({1, 1}, {3, 5}, 1.5f), GridPoint(3, 5));
  EXPECT_EQ(GridPoint::Lerp({1, 1}, {3, 5}, -1.0f), GridPoint(1, 1));
  EXPECT_EQ(GridPoint::Lerp({1, 1}, {3, 5}, 0.5f), GridPoint(2, 3));
  EXPECT_FLOAT_EQ(GridPoint(0, 0).DistanceTo({3, 4}), 5.0f);
  EXPECT_EQ(GridPoint(0.5f, 0.5f) + GridIndex(2, 3), GridPoint(2.5f, 3.5f));
  EXPECT_EQ(2.0f * GridPoint(1, 2), GridPoint(2, 4));
  // Out-of-range floats take the nearest cell at the end of the int range, never undefined.
  EXPECT_EQ(GridIndex(GridPoint(1e20f, -1e20f)),
            GridIndex(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()));
  EXPECT_TRUE(GridIndex(GridPoint(std::numeric_limits<float>::quiet_NaN(), 0)).IsInvalid());
}

TEST(GridCoordinatesTest, WithinBoundsAndOverlap) {
  const GridArea area(GridIndex(10, 10), GridSize(5, 5));  // cells 6..10 on both axes
  struct Case {
    GridArea other;
    bool within;
    bool overlapping;
  };
  // Touching one common cell is enough to overlap. Anchor (11,10) with size 2x1 covers 10..11 on
  // the first axis, so it shares cell 10 but sticks out at 11. Anchor (12,12) with size 8x8 covers
  // 5..12 and encloses the whole area: it overlaps without lying within.
  const Case cases[] = {
      {GridArea(10, 10, 5, 5), true, true},  {GridArea(8, 8, 2, 2), true, true},
      {GridArea(11, 10, 1, 1), false, false}, {GridArea(11, 10, 2, 1), false, true},
      {GridArea(6, 6, 1, 1), true, true},    {GridArea(5, 6, 1, 1), false, false},
      {GridArea(10, 10, 6, 1), false, true}, {GridArea(12, 12, 8, 8), false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(area.IsWithinBounds(c.other), c.within) << c.other.ToString();
    EXPECT_EQ(area.IsOverlapping(c.other), c.overlapping) << c.other.ToString();
  }
  // Cells 2..3 and 4..5 lie side by side without a common cell; moved to 3..4, the first area
  // shares cell (4,4).
  EXPECT_FALSE(GridArea(3, 3, 2, 2).IsOverlapping(GridArea(5, 5, 2, 2)));
  EXPECT_TRUE(GridArea(4, 4, 2, 2).IsOverlapping(GridArea(5, 5, 2, 2)));

  const GridArea origin(GridIndex(3, 3), GridSize(4, 4));  // cells 0..3
  // Cutting toward zero would put -0.5 into cell 0 and so inside; rounding down puts it into cell
  // -1.
  EXPECT_FALSE(origin.IsWithinBounds(GridPoint(-0.5f, 2)));
  EXPECT_TRUE(origin.IsWithinBounds(GridPoint(0.5f, 2.9f)));
  EXPECT_FALSE(origin.IsWithinBounds(GridIndex(-1, 0)));
  EXPECT_TRUE(origin.IsWithinBounds(-1, 0, 0, 1));  // the plain form does not refuse negatives
  EXPECT_FALSE(origin.IsOverlapping(GridPoint(-0.5f, 0)));
  // A range of 1 adds one cell on each side, so the size grows by 2 while the anchor moves by 1.
  EXPECT_EQ(GridArea(5, 5, 2, 3).AddRange(1), GridArea(6, 6, 4, 5));
}

}  // namespace
}  // namespace fernwake::foundation::testing
