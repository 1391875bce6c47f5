#pragma once
// Per-level profit numbers read from one balance node as two lists: "profitMaxStacks" (int) and
// "profitTimes" (64-bit seconds), entry 0 for level 0. Kinds of profit record build on it; the
// profit modules themselves read the level records instead. Lookups clamp the level into the
// list; an empty list answers 0.

#include <cstdint>
#include <vector>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class ProfitBuildingModuleProperties {
 public:
  virtual ~ProfitBuildingModuleProperties() = default;

  const std::vector<int32_t>& ProfitMaxStacksList() const { return _profitMaxStacks; }
  const std::vector<int64_t>& ProfitTimesList() const { return _profitTimes; }
  int32_t ProfitMaxStacks(int32_t level) const;
  int64_t ProfitTime(int32_t level) const;

 protected:
  // Both lists are required.
  explicit ProfitBuildingModuleProperties(const IPropertyDictionary& node);

 private:
  std::vector<int32_t> _profitMaxStacks;
  std::vector<int64_t> _profitTimes;
};

}  // namespace fernwake::app
