#pragma once
// The platform notifier on the phone: the maker's native scheduler class for channels and
// notifications, the engine's notifications module for the permission. A native failure is logged
// ("[AndroidNotifier] <action>:\n<exception>") and the call returns; a schedule that failed
// answers false, so it takes no badge number.

#include <cstdint>
#include <optional>

#include "device/notifications/notification_types.h"

namespace fernwake::device::notifications {

class AndroidNotifier final : public INotifier {
 public:
  static constexpr const char* AndroidClassName = "net.brevanta.localnotificationscheduler.LocalNotificationScheduler";

  NotificationPermissionStatus PermissionStatus() override;
  void CreateNotificationChannel(const INotificationChannel& channel) override;
  void DeleteNotificationChannel(const std::string& channelId) override;
  void RequestPermissions() override;
  bool ScheduleNotification(const INotificationData& notification, int32_t badgeCount) override;
  void CancelAllNotifications() override;

  // -1 for none; else (A << 24) + (R << 16) + (G << 8) + B of each component × 255 truncated, in
  // 32-bit two's complement. Components are clamped to 0..1 first (NaN counts as 0), so a channel
  // never spills into its neighbour.
  static int32_t ConvertColorToAndroidColor(const std::optional<Color>& color);
};

}  // namespace fernwake::device::notifications
