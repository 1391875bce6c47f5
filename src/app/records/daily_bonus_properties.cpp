/*
 * Reads the daily bonus group into plain values. The DailyBonusProperties constructor hands its
 * own node to CreateAllNested, which builds every nested milestone, drops the ones that fail
 * IsEnabled and sorts the rest by day, so readers of the milestone list get it filtered and
 * ordered.
 */
#include "app/records/daily_bonus_properties.h"

#include <algorithm>

namespace fernwake::app {

// A milestone without buildings can leave out the building keys, but canContainBuilding itself is
// required. The defaults are then chance 0, level 0, rarity Common and type None.
DailyBonusMilestoneProperties::DailyBonusMilestoneProperties(const IPropertyDictionary& node)
    : _enabled(node.GetProperty<bool>("enabled")),
      _day(node.GetProperty<int32_t>("day")),
      _randomRewards(node.GetPropertyList<Currency>("randomRewards")),
      _numberOfRewards(node.GetProperty<int32_t>("numberOfRewards")),
      _canContainBuilding(node.GetProperty<bool>("canContainBuilding")),
      _maxHigherBuildingLevel(node.GetOptionalProperty<int32_t>("maxHigherBuildingLevel", 0)),
      _buildingChance(node.GetOptionalProperty<float>("buildingChance", 0.0f)),
      _buildingRarity(
          node.GetOptionalProperty<foundation::BuildingRarity>("buildingRarity", foundation::BuildingRarity::Common)),
      _buildingType(node.GetOptionalProperty<foundation::BuildingType>("buildingType", foundation::BuildingType::None)),
      _giftBoxType(node.GetOptionalProperty<foundation::GiftBoxType>("giftBoxType", foundation::GiftBoxType::WhiteRed)) {}

std::vector<DailyBonusMilestoneProperties> DailyBonusMilestoneProperties::CreateAllNested(
    const IPropertyDictionary& node) {
  std::vector<DailyBonusMilestoneProperties> all = node.GetAllNestedPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& child) { return DailyBonusMilestoneProperties(child); });
  std::vector<DailyBonusMilestoneProperties> kept;
  // IsEnabled also tests the day, so an entry with enabled true and day 0 is dropped here. Moving
  // out of the list is fine because it is discarded on return.
  for (auto& milestone : all)
    if (milestone.IsEnabled()) kept.push_back(std::move(milestone));
  // The sort is stable: days 14, 7, 7 become 7, 7, 14, with the two entries of day 7 in their
  // former order.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.Day() < b.Day(); });
  return kept;
}

DailyBonusProperties::DailyBonusProperties(const IPropertyDictionary& node)
    : _unlockLevel(node.GetProperty<int32_t>("unlockLevel")),
      _randomDailyRewards(node.GetPropertyList<Currency>("randomDailyRewards")),
      _daySevenRewardTotal(node.GetProperty<int32_t>("daySevenRewardTotal")),
      _milestonesPropertiesList(DailyBonusMilestoneProperties::CreateAllNested(node)),
      _finalRewardGiftBoxType(
          node.GetOptionalProperty<foundation::GiftBoxType>("finalRewardGiftBoxType", foundation::GiftBoxType::BlueYellow)) {}

}  // namespace fernwake::app
