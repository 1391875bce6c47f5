#pragma once
// Rewards for coming back on given days after the first session. At every pause it books one
// reward per reward day still ahead and schedules its notification; at construction and at every
// resume the booked rewards whose date has passed are added to the pending reward, which a
// receive-reward popup hands out (reason and source ComeBackNotification). A collection is saved
// at once, so a kill right after it cannot offer the reward again.
//
// Booked dates, the earned check and the days since the first session read the trusted clock, so
// moving the device clock forward earns nothing; only the seconds handed to the device's scheduler
// count from the device clock, which comes to the same span. Booked dates not yet reached are
// dropped and booked again at every pause. The rewards are booked whether or not the player
// switched the FreeRewards channel off.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/feature_flag_properties.h"
#include "app/records/notification_balance_properties.h"
#include "app/rewards/reward.h"
#include "device/notifications/notification_types.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {
class PopupManager;
class PopupRequest;
class Properties;
}  // namespace fernwake::app

namespace fernwake::economy {
class GameStats;
}

namespace fernwake::device::notifications {

class DailyFirstAppOpenTracker;
class LocalNotificationManager;

// A booked reward: earned once the trusted UTC clock passes its date.
class ScheduledComeBackReward final : public persistence::IStorable {
 public:
  static constexpr const char* DateKey = "Date";
  static constexpr const char* RewardKey = "Reward";

  ScheduledComeBackReward(foundation::DateTime date, app::Reward reward);
  // A missing or unreadable date reads as never earned, a missing or unreadable reward as empty
  // (logged); a building the balance lacks is dropped and the currencies kept (logged).
  ScheduledComeBackReward(const persistence::StorageDictionary& storage, const app::BuildingPropertiesList& buildings);

  foundation::DateTime Date() const { return _date; }
  const app::Reward& Reward() const { return _reward; }
  std::string ToString() const;
  persistence::StorageDictionary Serialize() const override;

 private:
  foundation::DateTime _date;
  app::Reward _reward;
};

class ComeBackNotificationsManager final : public INotificationProvider {
 public:
  static constexpr const char* ScheduledRewardsKey = "ScheduledRewards";
  static constexpr const char* PendingRewardKey = "PendingReward";
  static constexpr const char* NotificationTextKey = "come_back_reward_notification";
  // Hours after local midnight.
  static constexpr double DefaultScheduleTime = 12.0;

  // Reads its state, registers with the notification manager and grants what was earned. `saveNow`
  // writes the game at once (after a collection). The collaborators must outlive the manager.
  ComeBackNotificationsManager(LocalNotificationManager& localNotificationManager,
                               persistence::StorageDictionary storage,
                               const app::ComeBackNotificationProperties& comeBackNotificationProperties,
                               const app::Properties& properties, const app::FeatureFlagProperties& featureFlags,
                               const economy::GameStats& gameStats, app::PopupManager& popupManager,
                               const DailyFirstAppOpenTracker& dailyFirstAppOpenTracker,
                               std::function<void()> saveNow);
  ~ComeBackNotificationsManager() override;
  ComeBackNotificationsManager(const ComeBackNotificationsManager&) = delete;
  ComeBackNotificationsManager& operator=(const ComeBackNotificationsManager&) = delete;

  // Resumed: grants what was earned meanwhile.
  void ApplicationPaused(bool paused);
  void GiveEarnedRewards();
  std::vector<std::shared_ptr<INotificationData>> GetNotifications() override;

  const std::vector<ScheduledComeBackReward>& ScheduledRewards() const { return _scheduledRewards; }
  const app::Reward& PendingReward() const { return _pendingReward; }
  persistence::StorageDictionary Serialize() const;

 private:
  // The first-app-open time of today, by the balance's mode, on the trusted clock in UTC.
  foundation::DateTime FirstAppOpenTimeOfToday() const;
  void OnCollected(const app::Reward& reward);

  LocalNotificationManager& _localNotificationManager;
  persistence::StorageDictionary _storage;
  const app::ComeBackNotificationProperties& _comeBackProperties;
  const app::Properties& _properties;
  const app::FeatureFlagProperties& _featureFlags;
  const economy::GameStats& _gameStats;
  app::PopupManager& _popupManager;
  const DailyFirstAppOpenTracker& _tracker;
  std::function<void()> _saveNow;
  std::vector<ScheduledComeBackReward> _scheduledRewards;
  app::Reward _pendingReward;
  std::shared_ptr<app::PopupRequest> _request;
  // The popup's collect callback holds it weakly: the request may outlive the manager.
  std::shared_ptr<ComeBackNotificationsManager*> _self = std::make_shared<ComeBackNotificationsManager*>(this);
};

}  // namespace fernwake::device::notifications
