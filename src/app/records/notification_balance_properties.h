#pragma once
// Balance of the device's own notifications: how many days of first app opens are remembered
// (group "dailyFirstAppOpenTracker"), and the come-back rewards with the time of day their
// notifications use (group "comeBackNotification", nested "comebackNotificationReward" entries).

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// Which time of day the come-back notifications use.
enum class DailyRewardsNotificationMode : int32_t { Default = 0, Mean = 1, Median = 2 };

class DailyFirstAppOpenTrackerProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "dailyFirstAppOpenTracker";
  // "stackSize" is required; a value below 1 logs an error and counts as 1, since a tracker that
  // remembers no day would drop every entry it adds.
  explicit DailyFirstAppOpenTrackerProperties(const IPropertyDictionary& node);
  explicit DailyFirstAppOpenTrackerProperties(int32_t stackSize);

  int32_t StackSize() const { return _stackSize; }

 private:
  int32_t _stackSize;
};

// One reward day.
class ComeBackRewardProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "comebackNotificationReward";
  ComeBackRewardProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  ComeBackRewardProperties(int32_t days, bool enabled, app::Reward reward);

  int32_t Days() const { return _days; }
  const app::Reward& Reward() const { return _reward; }
  // Enabled, on day 0 or later, and paying something.
  bool IsEnabled() const { return _enabled && _days >= 0 && !_reward.IsEmpty(); }

 private:
  int32_t _days;
  bool _enabled;
  app::Reward _reward;
};

class ComeBackNotificationProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "comeBackNotification";
  ComeBackNotificationProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  ComeBackNotificationProperties(DailyRewardsNotificationMode mode, std::vector<ComeBackRewardProperties> rewards);

  DailyRewardsNotificationMode NotificationMode() const { return _notificationMode; }
  // By days, ascending; equal days keep their balance order.
  const std::vector<ComeBackRewardProperties>& Rewards() const { return _rewards; }
  bool HasRewards() const { return !_rewards.empty(); }

 private:
  DailyRewardsNotificationMode _notificationMode;
  std::vector<ComeBackRewardProperties> _rewards;
};

}  // namespace fernwake::app

namespace fernwake::foundation {
template <>
struct EnumInfo<app::DailyRewardsNotificationMode> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::DailyRewardsNotificationMode> Values[] = {
      {"Default", app::DailyRewardsNotificationMode::Default},
      {"Mean", app::DailyRewardsNotificationMode::Mean},
      {"Median", app::DailyRewardsNotificationMode::Median}};
};
}  // namespace fernwake::foundation
