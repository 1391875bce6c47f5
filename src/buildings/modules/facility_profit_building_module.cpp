/*
 * Derives the popup's profit figures from the current and next level records, treating a missing
 * record as 0 and holding results within 64 bits.
 */
#include "buildings/modules/facility_profit_building_module.h"

#include <limits>

namespace fernwake::buildings {
namespace {

int64_t BaseProfit(const app::IProfitLevelProperties* level) {
  if (!level) return 0;
  const app::Currencies perStack = level->ProfitPerStack();
  // The key count is checked first, so a record without currencies reads as 0.
  return perStack.KeyCount() == 0 ? 0 : perStack.GetCurrency(0).Value();
}

// The balance file may hold any numbers: a product or difference beyond 64 bits stops at the end
// of the range instead of wrapping.
int64_t Saturated(int64_t a, int64_t b, bool multiply) {
  int64_t result = 0;
  const bool overflow = multiply ? __builtin_mul_overflow(a, b, &result) : __builtin_sub_overflow(a, b, &result);
  if (!overflow) return result;
  // A product overflows downwards when the signs differ, a difference only when b is positive: the
  // minimum minus 1 stays at the minimum.
  const bool negative = multiply ? ((a < 0) != (b < 0)) : (b > 0);
  return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t Capacity(const app::IProfitLevelProperties* level) {
  return level ? Saturated(BaseProfit(level), level->ProfitMaxStacks(), true) : 0;
}

}  // namespace

int64_t FacilityProfitBuildingModule::CurrentBaseProfit() const { return BaseProfit(CurrentLevelProperties()); }

int64_t FacilityProfitBuildingModule::NextLevelBaseProfit() const { return BaseProfit(NextLevelProperties()); }

int64_t FacilityProfitBuildingModule::ExtraBaseProfitNextLevel() const {
  return Saturated(NextLevelBaseProfit(), CurrentBaseProfit(), false);
}

int64_t FacilityProfitBuildingModule::CurrentCapacity() const { return Capacity(CurrentLevelProperties()); }

int64_t FacilityProfitBuildingModule::ExtraCapacityNextLevel() const {
  // With 50 per stack and 10 stacks now, and 60 and 12 at the next level, this gives 720 - 500 =
  // 220.
  return Saturated(Capacity(NextLevelProperties()), CurrentCapacity(), false);
}

}  // namespace fernwake::buildings
