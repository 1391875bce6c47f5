#pragma once
// The static facade over the one platform notifier: it reads the permission anew before each call
// and wraps every native call in a plug-in breadcrumb. Warnings and errors of the package go
// through one tagged logger, "[LocalNotifications] …".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "device/notifications/notification_types.h"
#include "foundation/build/debug_utility.h"

namespace fernwake::device::notifications {

namespace PluginBreadcrumbKeys {
inline constexpr std::string_view CreateNotifier = "local_notification_scheduler_create_notifier";
inline constexpr std::string_view CreateNotificationChannel = "local_notification_scheduler_create_notification_channel";
inline constexpr std::string_view DeleteNotificationChannel = "local_notification_scheduler_delete_notification_channel";
inline constexpr std::string_view RequestPermissions = "local_notification_scheduler_request_permissions";
inline constexpr std::string_view ScheduleNotification = "local_notification_scheduler_schedule_notifcation";
inline constexpr std::string_view CancelAllNotifications = "local_notification_scheduler_cancel_all_notifications";
}  // namespace PluginBreadcrumbKeys

namespace NotificationsDebug {
inline constexpr std::string_view Tag = "LocalNotifications";
const foundation::DebugUtility& Logger();
inline void LogWarning(std::string_view message) { Logger().LogWarning(message); }
inline void LogError(std::string_view message) { Logger().LogError(message); }
}  // namespace NotificationsDebug

class Notifier {
 public:
  Notifier() = delete;

  static NotificationPermissionStatus PermissionStatus();
  static void CreateNotificationChannel(const INotificationChannel& channel);
  static void DeleteNotificationChannel(const std::string& channelId);
  // Only while the status is NotDetermined.
  static void RequestPermissions();
  // Only while Allowed and at least 1 second away; true when the platform took it.
  static bool TryScheduleNotification(const INotificationData& notification, int32_t badgeCount);
  // Only while Allowed.
  static void CancelAllNotifications();

  // Puts another notifier in place (tests); nullptr makes the platform's again at the next use.
  static void InstallForTesting(std::unique_ptr<INotifier> notifier);

 private:
  static INotifier& Get();
  static std::unique_ptr<INotifier> CreateNotifier();
};

}  // namespace fernwake::device::notifications
