/*
 * Builds the balance for remembered app opens and come-back rewards. The constructors that read a
 * node and those that take plain values go through the same helpers, AtLeastOneDay and ByDays, so
 * the minimum size and the day order hold either way.
 */
#include "app/records/notification_balance_properties.h"

#include <algorithm>
#include <string>

#include "host/core/log.h"

namespace fernwake::app {

namespace {

// A size of 30 passes through unchanged, while 0 or -5 is logged and becomes 1, so a bad value
// does not stop the load.
int32_t AtLeastOneDay(int32_t stackSize) {
  if (stackSize >= 1) return stackSize;
  host::EngineLog::Error("[Properties] dailyFirstAppOpenTracker.stackSize: " + std::to_string(stackSize) +
                         " is below 1; 1 is used.");
  return 1;
}

// Both parts are optional: a node with neither key yields a reward built from no currencies and no
// buildings rather than an error.
app::Reward ReadReward(const IPropertyDictionary& node, const BuildingPropertiesList& buildings) {
  Currencies currencies = node.GetOptionalProperty<Currencies>("currencyReward", Currencies());
  std::vector<const TARNBuildingProperties*> rewardBuildings =
      PropertyDictionaryExtensions::GetOptionalBuildingPropertiesList(node, buildings, "buildingReward");
  return app::Reward(std::move(currencies), rewardBuildings);
}

std::vector<ComeBackRewardProperties> ByDays(std::vector<ComeBackRewardProperties> rewards) {
  // The sort must be stable to keep entries of equal days in balance order: days 7, 3, 7 become 3,
  // then the first 7, then the second.
  std::stable_sort(rewards.begin(), rewards.end(),
                   [](const ComeBackRewardProperties& a, const ComeBackRewardProperties& b) { return a.Days() < b.Days(); });
  return rewards;
}

}  // namespace

DailyFirstAppOpenTrackerProperties::DailyFirstAppOpenTrackerProperties(const IPropertyDictionary& node)
    : _stackSize(AtLeastOneDay(node.GetProperty<int32_t>("stackSize"))) {}

DailyFirstAppOpenTrackerProperties::DailyFirstAppOpenTrackerProperties(int32_t stackSize)
    : _stackSize(AtLeastOneDay(stackSize)) {}

// A negative day or an empty reward is stored as read; IsEnabled is what rules such an entry out.
ComeBackRewardProperties::ComeBackRewardProperties(const IPropertyDictionary& node,
                                                   const BuildingPropertiesList& buildings)
    : _days(node.GetProperty<int32_t>("days")),
      _enabled(node.GetProperty<bool>("enabled")),
      _reward(ReadReward(node, buildings)) {}

ComeBackRewardProperties::ComeBackRewardProperties(int32_t days, bool enabled, app::Reward reward)
    : _days(days), _enabled(enabled), _reward(std::move(reward)) {}

// Entries that are not enabled stay in the list, so HasRewards can be true while no reward is
// payable; callers must also check IsEnabled on each one.
ComeBackNotificationProperties::ComeBackNotificationProperties(const IPropertyDictionary& node,
                                                               const BuildingPropertiesList& buildings)
    : _notificationMode(node.GetProperty<DailyRewardsNotificationMode>("notificationMode")),
      _rewards(ByDays(node.GetAllNestedPropertyDictionariesWithType(
          ComeBackRewardProperties::PropertiesTypeKey,
          [&](const IPropertyDictionary& child) { return ComeBackRewardProperties(child, buildings); }))) {}

ComeBackNotificationProperties::ComeBackNotificationProperties(DailyRewardsNotificationMode mode,
                                                               std::vector<ComeBackRewardProperties> rewards)
    : _notificationMode(mode), _rewards(ByDays(std::move(rewards))) {}

}  // namespace fernwake::app
