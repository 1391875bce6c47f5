#pragma once
// The trusted UTC time of the first app start of each of the last few days ("Stack", oldest first,
// at most one per UTC date, at most the balance's stackSize entries), and the mean and median time
// of day of those starts. An entry is added only when a game is built: an app that stays open past
// UTC midnight adds none for the new day until the next build.
//
// It answers the live events' notification timing through NotificationUtils.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/records/notification_balance_properties.h"
#include "events/ports/notification_timing.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::device::notifications {

class DailyFirstAppOpenTracker final : public events::NotificationTiming {
 public:
  static constexpr const char* StackKey = "Stack";

  // Reads "Stack" (an entry that is no date-time is dropped, logged) and tracks today's first open.
  DailyFirstAppOpenTracker(persistence::StorageDictionary storage,
                           const app::DailyFirstAppOpenTrackerProperties& properties);

  // On the date of d: d itself without entries; else the entries' mean (or median) UTC time of day.
  // The wrap at midnight is not taken into account.
  foundation::DateTime GetMeanDailyFirstAppOpenTime(foundation::DateTime d) const;
  foundation::DateTime GetMedianDailyFirstAppOpenTime(foundation::DateTime d) const;
  // The same on the trusted clock's today.
  foundation::DateTime GetMeanDailyFirstAppOpenUTC() const;
  foundation::DateTime GetMedianDailyFirstAppOpenUTC() const;

  const std::vector<foundation::DateTime>& Stack() const { return _stack; }
  persistence::StorageDictionary Serialize() const;

  int32_t GetNotificationSeconds(foundation::DateTime defaultLocalTime, const app::NotificationProperties& properties,
                                 std::optional<int32_t> minimumSeconds,
                                 std::optional<int32_t> maximumSeconds) const override;

 private:
  void TrackDailyFirstOpen();

  persistence::StorageDictionary _storage;
  const app::DailyFirstAppOpenTrackerProperties& _properties;
  std::vector<foundation::DateTime> _stack;
};

// Moves a notification's default fire time to the player's usual first-open time of day, by mode.
namespace NotificationUtils {

// Default: defaultTime; Mean or Median: the tracker's time on defaultTime's date plus the added
// seconds; another mode logs "Invalid NotificationMode: '<value>'. Falling back to Default".
foundation::DateTime GetNotificationTime(foundation::DateTime defaultTime, const app::NotificationProperties& properties,
                                         const DailyFirstAppOpenTracker& tracker);
// Seconds from the trusted local now: 0 when the minimum is 0; else raised to the minimum and
// lowered to the maximum when given, rounded towards zero. Below 1 nothing is shown.
int32_t GetNotificationSeconds(foundation::DateTime defaultTime, const app::NotificationProperties& properties,
                               const DailyFirstAppOpenTracker& tracker, std::optional<double> minimumSeconds,
                               std::optional<double> maximumSeconds);
// The same with the default time = trusted local now + seconds.
int32_t GetNotificationSeconds(double seconds, const app::NotificationProperties& properties,
                               const DailyFirstAppOpenTracker& tracker, std::optional<double> minimumSeconds,
                               std::optional<double> maximumSeconds);

}  // namespace NotificationUtils

}  // namespace fernwake::device::notifications
