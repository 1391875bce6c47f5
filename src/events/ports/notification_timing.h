#pragma once
// When a local notification of an event should come: device integration derives it from the
// notification settings of the balance and the player's daily first app opens, which it tracks
// (device/notifications/daily_first_app_open_tracker.h).

#include <cstdint>
#include <optional>

#include "app/records/balance_groups.h"
#include "foundation/values/date_time.h"

namespace fernwake::events {

class NotificationTiming {
 public:
  virtual ~NotificationTiming() = default;
  // 0 when the minimum is given and is 0. Otherwise the seconds from trusted local now to the time
  // the properties' mode derives from the default local time: Default keeps it, Mean or Median
  // take the mean or median time of day of the player's daily first app opens plus the properties'
  // added seconds (an unknown mode logs "Invalid {0}: '{1}'. Falling back to {2}" and keeps the
  // default). The result is raised to the minimum and lowered to the maximum when given.
  virtual int32_t GetNotificationSeconds(foundation::DateTime defaultLocalTime,
                                         const app::NotificationProperties& properties,
                                         std::optional<int32_t> minimumSeconds,
                                         std::optional<int32_t> maximumSeconds) const = 0;
};

}  // namespace fernwake::events
