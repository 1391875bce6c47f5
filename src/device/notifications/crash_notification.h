#pragma once
// The crash notice: scheduled straight through the notifier (not the manager) with badge 0, id
// Crash on the General channel, 3 seconds after the crash, with the text of "notification.crashed".

#include <cstdint>

#include "analytics/ports/crash_notification.h"
#include "device/notifications/notification_types.h"

namespace fernwake::device::notifications {

class DeviceCrashNotification final : public analytics::ICrashNotification {
 public:
  static constexpr int32_t CrashNotificationId = 0;
  static constexpr const char* ChannelId = "General";
  static constexpr int32_t Seconds = 3;
  static constexpr const char* TextKey = "notification.crashed";
  static constexpr const char* Title = "Fernwake";

  static SimpleNotificationData Notification();
  void ScheduleCrashNotification() override;
};

}  // namespace fernwake::device::notifications
