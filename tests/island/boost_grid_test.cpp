#include "island/boost_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace fernwake::island {
namespace {

using foundation::GridArea;
using foundation::GridIndex;

class BoostGridTest : public ::testing::Test {
 protected:
  BoostGridTest() {
    grid.BoostChangedEvent.Subscribe([this](GridIndex cell) { changed.push_back(cell); });
  }
  BoostGrid grid;
  std::vector<GridIndex> changed;
};

TEST_F(BoostGridTest, SumsEachContributorOnceOverAnArea) {
  struct Case {
    const char* name;
    GridArea first;   // contributor "a", 10
    GridArea second;  // contributor "b", 15
    GridArea asked;
    int32_t sum;
  } cases[] = {
      {"both over the whole 2 x 2 area", {5, 5, 2, 2}, {5, 5, 2, 2}, {5, 5, 2, 2}, 25},
      {"each over one cell of it", {5, 5, 1, 1}, {4, 4, 1, 1}, {5, 5, 2, 2}, 25},
      {"one larger than the area", {9, 9, 8, 8}, {5, 4, 1, 1}, {5, 5, 2, 2}, 25},
      {"one outside the area", {5, 5, 1, 1}, {9, 9, 1, 1}, {5, 5, 2, 2}, 10},
      {"an area with no boosted cell", {5, 5, 1, 1}, {4, 4, 1, 1}, {12, 12, 2, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoostGrid fresh;
    fresh.SetBoost("a", c.first, 10);
    fresh.SetBoost("b", c.second, 15);
    EXPECT_EQ(fresh.GetBoostInArea(c.asked), c.sum);
    EXPECT_EQ(fresh.GetBoostInArea(c.asked), c.sum) << "the counted set is cleared between sums";
  }
}

TEST_F(BoostGridTest, RaisesOneEventPerCellThatReallyChanged) {
  grid.SetBoost("a", {5, 5, 2, 2}, 10);
  EXPECT_EQ(changed.size(), 4u);

  changed.clear();
  grid.SetBoost("a", {5, 5, 2, 2}, 10);
  EXPECT_TRUE(changed.empty()) << "the same boost again";

  grid.SetBoost("a", {5, 5, 2, 2}, 20);
  EXPECT_EQ(changed.size(), 4u) << "a new value";
  EXPECT_EQ(grid.GetBoostInArea({5, 5, 2, 2}), 20);

  // One cell to the right: the new column gains it, the column it left loses it.
  changed.clear();
  grid.SetBoost("a", {6, 5, 2, 2}, 20);
  EXPECT_EQ(changed, (std::vector<GridIndex>{{6, 4}, {6, 5}, {4, 4}, {4, 5}}));
  EXPECT_EQ(grid.GetBoostInArea({4, 5, 1, 2}), 0);
  EXPECT_EQ(grid.GetBoostInArea({6, 5, 1, 2}), 20);

  changed.clear();
  grid.RemoveBoost("nobody");
  EXPECT_TRUE(changed.empty()) << "a building that contributed nothing";

  grid.RemoveBoost("a");
  EXPECT_EQ(changed.size(), 4u);
  EXPECT_EQ(grid.GetBoostInArea({6, 5, 2, 2}), 0);
  EXPECT_EQ(grid.BoostedTiles().size(), 6u) << "tiles stay once made";
}

TEST_F(BoostGridTest, HandlersSeeTheFinishedChange) {
  // A handler that reads the grid (as a building updating its boost does) meets the whole new
  // state, and one that sets a boost meanwhile does not upset the walk.
  std::vector<int32_t> seen;
  grid.BoostChangedEvent.Subscribe([&](GridIndex) {
    seen.push_back(grid.GetBoostInArea({6, 6, 3, 3}));
    if (seen.size() == 1) grid.SetBoost("late", {20, 20, 1, 1}, 1);
  });
  grid.SetBoost("a", {6, 6, 3, 3}, 7);
  ASSERT_EQ(seen.size(), 10u);  // nine cells and the late one
  for (int32_t value : seen) EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace fernwake::island
