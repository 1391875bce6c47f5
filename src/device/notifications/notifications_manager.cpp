#include "device/notifications/notifications_manager.h"

#include <algorithm>

#include "device/notifications/notifier.h"

namespace fernwake::device::notifications {

NotificationsManager::NotificationsManager(const std::vector<std::shared_ptr<INotificationChannel>>& channels) {
  for (const auto& channel : channels) {
    if (!channel) continue;
    if (channel->IsActive()) {
      _notificationChannels[channel->ChannelId()] = channel;
      Notifier::CreateNotificationChannel(*channel);
    } else {
      Notifier::DeleteNotificationChannel(channel->ChannelId());
    }
  }
  if (!_notificationChannels.contains(std::string(LegacyNotificationChannel))) {
    Notifier::DeleteNotificationChannel(std::string(LegacyNotificationChannel));
  }
  CancelNotifications();
}

void NotificationsManager::RegisterNotificationProvider(INotificationProvider* provider) {
  if (provider == nullptr) return;
  if (std::find(_notificationProviders.begin(), _notificationProviders.end(), provider) != _notificationProviders.end()) {
    NotificationsDebug::LogWarning("[NotificationsManager] INotificationProvider implementation has already been registered");
    return;
  }
  _notificationProviders.push_back(provider);
}

void NotificationsManager::UnregisterNotificationProvider(INotificationProvider* provider) {
  auto it = std::find(_notificationProviders.begin(), _notificationProviders.end(), provider);
  if (it == _notificationProviders.end()) {
    NotificationsDebug::LogWarning("[NotificationsManager] INotificationProvider implementation was not registered");
    return;
  }
  _notificationProviders.erase(it);
}

NotificationPermissionStatus NotificationsManager::PermissionStatus() const { return Notifier::PermissionStatus(); }

void NotificationsManager::RequestPermissions() { Notifier::RequestPermissions(); }

void NotificationsManager::CancelNotifications() { Notifier::CancelAllNotifications(); }

void NotificationsManager::TryScheduleNotifications() {
  if (!NotificationsEnabled() || PermissionStatus() != NotificationPermissionStatus::Allowed) return;
  CancelNotifications();
  std::vector<std::shared_ptr<INotificationData>> notifications;
  // A copy: a provider may register or unregister while it is asked.
  const std::vector<INotificationProvider*> providers = _notificationProviders;
  for (INotificationProvider* provider : providers) {
    for (auto& notification : provider->GetNotifications()) {
      if (notification) notifications.push_back(std::move(notification));
    }
  }
  // Stable, so that equal times keep the providers' order and the badges come out the same each time.
  std::stable_sort(notifications.begin(), notifications.end(),
                   [](const auto& a, const auto& b) { return a->Seconds() < b->Seconds(); });
  int32_t badge = 1;
  for (const auto& notification : notifications) {
    if (TryScheduleNotification(*notification, badge)) ++badge;
  }
}

bool NotificationsManager::TryScheduleNotification(const INotificationData& notification, int32_t badgeCount) {
  const std::string channelId = notification.ChannelId();
  if (!_notificationChannels.contains(channelId)) {
    NotificationsDebug::LogError(
        "[NotificationsManager] Failed to schedule notification, as there is no registered INotificationChannel with id: " +
        channelId);
    return false;
  }
  return Notifier::TryScheduleNotification(notification, badgeCount);
}

}  // namespace fernwake::device::notifications
