#pragma once
// The local-notifications package's manager: it keeps the app's channels in step with the device,
// collects what the registered providers want while the app is away and hands it to the platform
// sorted by time, with badge numbers counting up from 1 over the notifications actually scheduled.
// The game derives its concrete manager from it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/notifications/notification_types.h"

namespace fernwake::device::notifications {

class NotificationsManager {
 public:
  // The single channel of older versions of the app; deleted unless a channel of that id is active.
  static constexpr std::string_view LegacyNotificationChannel = "LocalNotificationScheduler";

  virtual ~NotificationsManager() = default;
  NotificationsManager(const NotificationsManager&) = delete;
  NotificationsManager& operator=(const NotificationsManager&) = delete;

  // Providers are not owned; a provider unregisters before it goes.
  void RegisterNotificationProvider(INotificationProvider* provider);
  void UnregisterNotificationProvider(INotificationProvider* provider);
  const std::vector<INotificationProvider*>& NotificationProviders() const { return _notificationProviders; }
  // The active channels by id.
  const std::map<std::string, std::shared_ptr<INotificationChannel>>& NotificationChannels() const {
    return _notificationChannels;
  }

  virtual bool NotificationsEnabled() const = 0;
  NotificationPermissionStatus PermissionStatus() const;
  void RequestPermissions();
  void CancelNotifications();
  // When enabled and allowed: cancels what was scheduled, then schedules every provider's
  // notifications by seconds (equal seconds keep the providers' order).
  void TryScheduleNotifications();
  bool TryScheduleNotification(const INotificationData& notification, int32_t badgeCount);

 protected:
  // Creates the active channels on the device and deletes the inactive ones (and the legacy
  // channel), then cancels whatever an earlier run scheduled.
  explicit NotificationsManager(const std::vector<std::shared_ptr<INotificationChannel>>& channels);

 private:
  std::vector<INotificationProvider*> _notificationProviders;
  std::map<std::string, std::shared_ptr<INotificationChannel>> _notificationChannels;
};

}  // namespace fernwake::device::notifications
