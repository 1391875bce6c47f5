#pragma once
// The daily bonus balance (group "dailyBonus"): the pool of the seven-day streak, the size and gift
// box of its last reward, and the milestone track's records (nested "dailyBonusMilestone" entries;
// only enabled ones on a day above 0 are kept, ordered by day).

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class DailyBonusMilestoneProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "dailyBonusMilestone";

  explicit DailyBonusMilestoneProperties(const IPropertyDictionary& node);
  // Enabled entries with a day above 0, by day (entries of one day keep their balance order).
  static std::vector<DailyBonusMilestoneProperties> CreateAllNested(const IPropertyDictionary& node);

  bool IsEnabled() const { return _enabled && _day > 0; }
  int32_t Day() const { return _day; }
  const std::vector<Currency>& RandomRewards() const { return _randomRewards; }
  int32_t NumberOfRewards() const { return _numberOfRewards; }
  bool CanContainBuilding() const { return _canContainBuilding; }
  int32_t MaxHigherBuildingLevel() const { return _maxHigherBuildingLevel; }
  float BuildingChance() const { return _buildingChance; }
  foundation::BuildingRarity BuildingRarity() const { return _buildingRarity; }
  foundation::BuildingType BuildingType() const { return _buildingType; }
  foundation::GiftBoxType GiftBoxType() const { return _giftBoxType; }

 private:
  bool _enabled;
  int32_t _day;
  std::vector<Currency> _randomRewards;
  int32_t _numberOfRewards;
  bool _canContainBuilding;
  int32_t _maxHigherBuildingLevel;
  float _buildingChance;
  foundation::BuildingRarity _buildingRarity;
  foundation::BuildingType _buildingType;
  foundation::GiftBoxType _giftBoxType;
};

class DailyBonusProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "dailyBonus";

  explicit DailyBonusProperties(const IPropertyDictionary& node);

  int32_t UnlockLevel() const { return _unlockLevel; }
  const std::vector<Currency>& RandomDailyRewards() const { return _randomDailyRewards; }
  int32_t DaySevenRewardTotal() const { return _daySevenRewardTotal; }
  const std::vector<DailyBonusMilestoneProperties>& MilestonesPropertiesList() const {
    return _milestonesPropertiesList;
  }
  foundation::GiftBoxType FinalRewardGiftBoxType() const { return _finalRewardGiftBoxType; }

 private:
  int32_t _unlockLevel;
  std::vector<Currency> _randomDailyRewards;
  int32_t _daySevenRewardTotal;
  std::vector<DailyBonusMilestoneProperties> _milestonesPropertiesList;
  foundation::GiftBoxType _finalRewardGiftBoxType;
};

}  // namespace fernwake::app
