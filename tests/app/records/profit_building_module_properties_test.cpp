/*
 * Reads the two per-level lists of a profit record and checks which entry a level gets. Levels
 * outside a list take its nearest end, an empty list reads as 0, and a missing list is an error.
 */
#include "app/records/profit_building_module_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/properties/properties_file_parser.h"
#include "app/properties/property_errors.h"
#include "app/records/grid_tile_properties.h"

namespace fernwake::app {
namespace {

// The record as a kind of profit record builds on it.
class PerLevelProfit final : public ProfitBuildingModuleProperties {
 public:
  explicit PerLevelProfit(const IPropertyDictionary& node) : ProfitBuildingModuleProperties(node) {}
};

TEST(ProfitBuildingModulePropertiesTest, ReadsBothListsAndClampsTheLevel) {
  auto root = PropertiesFileParser::ParsePropertyFileFormat(
      "profit.profitMaxStacks = [2, 4, 6]\nprofit.profitTimes = [60, 120]\n"
      "empty.profitMaxStacks = []\nempty.profitTimes = []\nmissing.profitMaxStacks = [1]\n");
  const PerLevelProfit profit(records_detail::RootNode(*root, "profit"));
  // Each list is clamped by its own length. Level 2 gets the third stack count, 6, but only the
  // second time, 120, as there are just two times. Level -3 takes the first entries and 9 the
  // last.
  for (auto [level, stacks, seconds] : {std::tuple{-3, 2, 60}, {0, 2, 60}, {1, 4, 120}, {2, 6, 120}, {9, 6, 120}}) {
    EXPECT_EQ(profit.ProfitMaxStacks(level), stacks) << level;
    EXPECT_EQ(profit.ProfitTime(level), seconds) << level;
  }
  const PerLevelProfit empty(records_detail::RootNode(*root, "empty"));
  EXPECT_EQ(empty.ProfitMaxStacks(0), 0);
  EXPECT_EQ(empty.ProfitTime(3), 0);
  // Has only the stack list: an absent key throws, unlike the empty list above.
  EXPECT_THROW(PerLevelProfit(records_detail::RootNode(*root, "missing")), KeyNotFoundError);
}

}  // namespace
}  // namespace fernwake::app
