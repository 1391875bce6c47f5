/*
 * Books rewards for returning on later days, supplies the matching notifications and hands out the
 * rewards whose date has passed. GetNotifications fills `_scheduledRewards`, GiveEarnedRewards
 * moves due entries into `_pendingReward` and requests one popup for the sum, and OnCollected
 * subtracts what was collected. Serialize writes both members, so a reward survives a restart at
 * either stage. The readers at the top replace damaged values with empty ones, so that a bad save
 * does not stop the constructor.
 */
#include "device/notifications/come_back_notifications_manager.h"

#include <cmath>
#include <limits>
#include <utility>

#include "app/device/record_reads.h"
#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/properties/properties.h"
#include "device/notifications/daily_first_app_open_tracker.h"
#include "device/notifications/local_notification_manager.h"
#include "economy/stats/game_stats.h"
#include "foundation/general/game_utilities.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"

namespace fernwake::device::notifications {

namespace {

constexpr const char* Owner = "ComeBackNotificationsManager";

using foundation::DateTime;

// A missing child and a failed parse both end in an empty reward, which adds nothing to the
// pending one and opens no popup.
app::Reward ReadReward(const persistence::StorageDictionary& node, const char* key,
                       const app::BuildingPropertiesList& buildings) {
  std::optional<persistence::StorageDictionary> stored = app::records::OptionalChild(node, key, Owner);
  if (!stored) return app::Reward();
  try {
    return app::Reward(*stored, buildings);
  } catch (const persistence::StorageError& e) {
    app::records::LogBadValue(Owner, std::string("A stored reward cannot be read: ") + e.what());
  }
  return app::Reward();
}

std::vector<ScheduledComeBackReward> ReadScheduled(const persistence::StorageDictionary& node,
                                                   const app::BuildingPropertiesList& buildings) {
  std::vector<ScheduledComeBackReward> rewards;
  // Works on the raw map so that each item's kind can be checked on its own. In a list of three
  // whose second item is a text, the first and third are still read.
  const persistence::SaveMap& map = *node.InternalDictionary();
  auto found = map.find(ComeBackNotificationsManager::ScheduledRewardsKey);
  if (found == map.end()) return rewards;
  const persistence::SaveList* list = found->second.AsList();
  if (!list) {
    app::records::LogBadValue(Owner, std::string("\"ScheduledRewards\" holds ") +
                                         persistence::storage_detail::FoundName(found->second) +
                                         " where a list of booked rewards belongs.");
    return rewards;
  }
  for (const persistence::SaveValue& item : list->items) {
    // The first test rules out an item of another kind, the second a null map handle.
    if (const persistence::SaveValue::MapPtr* entry = item.MapHandle(); entry && *entry) {
      rewards.emplace_back(persistence::StorageDictionary(*entry), buildings);
    } else {
      app::records::LogBadValue(Owner, "A booked reward holds " + persistence::storage_detail::FoundName(item) +
                                           " where a map belongs; it is dropped.");
    }
  }
  return rewards;
}

// Whole days, rounded towards zero.
int64_t WholeDays(foundation::TimeSpan span) { return span.Ticks() / foundation::TimeSpan::TicksPerDay; }

// Clamped before the cast, because converting a double outside the int32 range is undefined.
// 30,000 days are 2,592,000,000 seconds and become 2,147,483,647; 90.9 becomes 90. NaN is handled
// first, since a clamp does not remove it.
int32_t WholeSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(std::clamp(seconds, lo, hi)));
}

}  // namespace

ScheduledComeBackReward::ScheduledComeBackReward(DateTime date, app::Reward reward)
    : _date(date), _reward(std::move(reward)) {}

// The MaxValue fallback lies after the current time, so GiveEarnedRewards leaves such an entry
// alone and the next GetNotifications drops it.
ScheduledComeBackReward::ScheduledComeBackReward(const persistence::StorageDictionary& storage,
                                                 const app::BuildingPropertiesList& buildings)
    : _date(app::records::ReadDateTime(storage, DateKey, Owner).value_or(DateTime::MaxValue())),
      _reward(ReadReward(storage, RewardKey, buildings)) {}

std::string ScheduledComeBackReward::ToString() const {
  return "Date: " + _date.ToString() + ", Reward: " + _reward.ToString();
}

persistence::StorageDictionary ScheduledComeBackReward::Serialize() const {
  persistence::StorageDictionary node;
  node.Set(DateKey, _date);
  node.Set(RewardKey, _reward);
  return node;
}

ComeBackNotificationsManager::ComeBackNotificationsManager(
    LocalNotificationManager& localNotificationManager, persistence::StorageDictionary storage,
    const app::ComeBackNotificationProperties& comeBackNotificationProperties, const app::Properties& properties,
    const app::FeatureFlagProperties& featureFlags, const economy::GameStats& gameStats,
    app::PopupManager& popupManager, const DailyFirstAppOpenTracker& dailyFirstAppOpenTracker,
    std::function<void()> saveNow)
    : _localNotificationManager(localNotificationManager),
      _storage(std::move(storage)),
      _comeBackProperties(comeBackNotificationProperties),
      _properties(properties),
      _featureFlags(featureFlags),
      _gameStats(gameStats),
      _popupManager(popupManager),
      _tracker(dailyFirstAppOpenTracker),
      _saveNow(std::move(saveNow)) {
  // State is loaded before registering: GetNotifications edits `_scheduledRewards`, and a load
  // after it would overwrite the new bookings.
  _scheduledRewards = ReadScheduled(_storage, _properties.BuildingPropertiesList());
  _pendingReward = ReadReward(_storage, PendingRewardKey, _properties.BuildingPropertiesList());
  _localNotificationManager.RegisterNotificationProvider(static_cast<INotificationProvider*>(this));
  GiveEarnedRewards();
}

// Clearing the pointer covers the time in which the destructor runs: `_self` still exists then, so
// a collect callback could lock it and must find null.
ComeBackNotificationsManager::~ComeBackNotificationsManager() {
  *_self = nullptr;
  _localNotificationManager.UnregisterNotificationProvider(static_cast<INotificationProvider*>(this));
}

// A pause needs no work here, since bookings are renewed when GetNotifications is called.
void ComeBackNotificationsManager::ApplicationPaused(bool paused) {
  if (!paused) GiveEarnedRewards();
}

void ComeBackNotificationsManager::GiveEarnedRewards() {
  const DateTime now = foundation::TrustedClock::UtcNow();
  // Walks from the back, so an erase moves only entries already visited. The index is tested
  // before it is decremented, which keeps the unsigned value valid for an empty list.
  for (size_t i = _scheduledRewards.size(); i-- > 0;) {
    if (_scheduledRewards[i].Date() < now) {
      _pendingReward = _pendingReward + _scheduledRewards[i].Reward();
      _scheduledRewards.erase(_scheduledRewards.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Tested after the loop and whether or not anything was due, because a reward left uncollected
  // in an earlier session may still be pending.
  if (_pendingReward.IsEmpty()) return;
  // One popup at a time. Rewards added while it is open wait in `_pendingReward` for a later call.
  if (_request && _popupManager.IsPopupRequested(_request)) return;
  std::weak_ptr<ComeBackNotificationsManager*> self = _self;
  auto onCollect = [self](const app::Reward& reward) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnCollected(reward);
  };
  _request = std::make_shared<app::ReceiveRewardPopupRequest>(
      _pendingReward, foundation::CurrenciesEarnedReason::ComeBackNotification,
      foundation::WarehouseSource::ComeBackNotification, _properties, true, std::move(onCollect), true,
      foundation::RewardHeaderTitleType::Default, std::nullopt);
  _popupManager.RequestSinglePopup(_request);
}

void ComeBackNotificationsManager::OnCollected(const app::Reward& reward) {
  // Subtracts instead of clearing, because more may have been added while the popup was open: with
  // 30 pending and 10 collected, 20 stay for the next GiveEarnedRewards.
  _pendingReward = _pendingReward - reward;
  _request.reset();
  // Saved after the subtraction; an earlier save would still hold the collected reward as pending.
  if (_saveNow) _saveNow();
}

DateTime ComeBackNotificationsManager::FirstAppOpenTimeOfToday() const {
  switch (_comeBackProperties.NotificationMode()) {
    case app::DailyRewardsNotificationMode::Mean: return _tracker.GetMeanDailyFirstAppOpenUTC();
    case app::DailyRewardsNotificationMode::Median: return _tracker.GetMedianDailyFirstAppOpenUTC();
    case app::DailyRewardsNotificationMode::Default: break;
  }
  // Default mode takes noon of the local day. The date is marked as local so that the conversion
  // applies the time zone: at an offset of +2 hours the result is 10:00 UTC.
  const DateTime localToday = foundation::TrustedClock::Now().Date();
  return DateTime::SpecifyKind(localToday, foundation::DateTimeKind::Local)
      .AddHours(DefaultScheduleTime)
      .ToUniversalTime();
}

// Changes state as well as returning data: the bookings ahead are rebuilt by each call.
std::vector<std::shared_ptr<INotificationData>> ComeBackNotificationsManager::GetNotifications() {
  const DateTime now = foundation::TrustedClock::UtcNow();
  // Without this a second call would book the same days twice. It comes before the feature check,
  // so switching the feature off also removes future bookings, while dates already passed stay to
  // be granted.
  std::erase_if(_scheduledRewards, [now](const ScheduledComeBackReward& r) { return r.Date() > now; });

  const auto& entries = _comeBackProperties.Rewards();
  if (!_featureFlags.ComeBackRewardNotificationsEnabled() || !_comeBackProperties.HasRewards()) return {};
  const int64_t days = WholeDays(now - _gameStats.FirstDateTimePlayed());
  // Takes the last entry as the furthest day, so the records have to be in ascending order of
  // days.
  if (days >= entries.back().Days()) return {};

  const foundation::LocalizedString text = foundation::Localization::Format(
      foundation::Localization::Key(NotificationTextKey), {foundation::VRNUtilities::GameTitleLocalization()});
  const DateTime base = FirstAppOpenTimeOfToday();
  std::vector<std::shared_ptr<INotificationData>> notifications;
  for (const app::ComeBackRewardProperties& entry : entries) {
    if (!entry.IsEnabled() || entry.Days() <= days) continue;
    // With 2 days elapsed and entries for days 1, 3 and 7, day 1 is skipped, day 3 falls on base +
    // 1 day and day 7 on base + 5 days.
    const DateTime date = base.AddDays(static_cast<double>(entry.Days() - days));
    // Booking and notification use the same date, so the reward falls due together with its
    // message.
    _scheduledRewards.emplace_back(date, entry.Reward());
    // The device counts from its own clock: the span to the date moved onto it is the same.
    const int32_t seconds = WholeSeconds((date - now).TotalSeconds());
    notifications.push_back(std::make_shared<NotificationData>(NotificationId::ComeBack,
                                                               NotificationChannelId::FreeRewards, seconds, text, false));
  }
  return notifications;
}

// The pending reward is written even while its popup is open, so closing the game before
// collecting offers it again at the next start.
persistence::StorageDictionary ComeBackNotificationsManager::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(ScheduledRewardsKey, _scheduledRewards);
  storage.Set(PendingRewardKey, _pendingReward);
  return storage;
}

}  // namespace fernwake::device::notifications
