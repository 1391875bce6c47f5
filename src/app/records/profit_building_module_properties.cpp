/*
 * Reads the two per-level lists from one node and answers level lookups through a shared clamping
 * helper.
 */
#include "app/records/profit_building_module_properties.h"

#include <algorithm>

namespace fernwake::app {
namespace {

template <class T>
T Clamped(const std::vector<T>& list, int32_t level) {
  // Must come first: an empty list would make last -1, below the lower bound handed to std::clamp.
  // With three entries, level 7 reads entry 2.
  if (list.empty()) return T{};
  const int64_t last = static_cast<int64_t>(list.size()) - 1;
  return list[static_cast<size_t>(std::clamp<int64_t>(level, 0, last))];
}

}  // namespace

ProfitBuildingModuleProperties::ProfitBuildingModuleProperties(const IPropertyDictionary& node)
    : _profitMaxStacks(node.GetPropertyList<int32_t>("profitMaxStacks")),
      _profitTimes(node.GetPropertyList<int64_t>("profitTimes")) {}

int32_t ProfitBuildingModuleProperties::ProfitMaxStacks(int32_t level) const { return Clamped(_profitMaxStacks, level); }

int64_t ProfitBuildingModuleProperties::ProfitTime(int32_t level) const { return Clamped(_profitTimes, level); }

}  // namespace fernwake::app
