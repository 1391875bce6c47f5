#include "device/notifications/notifier.h"

#include "device/notifications/android_notifier.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::notifications {

namespace {

std::unique_ptr<INotifier>& Slot() {
  static std::unique_ptr<INotifier> notifier;
  return notifier;
}

// Runs a native call inside its breadcrumb; a call that throws leaves the breadcrumb open.
template <class F>
auto WithBreadcrumb(std::string_view key, F&& call) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(key);
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    if (crumb) crumb->Complete();
  } else {
    auto result = call();
    if (crumb) crumb->Complete();
    return result;
  }
}

}  // namespace

const foundation::DebugUtility& NotificationsDebug::Logger() {
  static const foundation::DebugUtility logger{std::string(Tag)};
  return logger;
}

std::unique_ptr<INotifier> Notifier::CreateNotifier() {
  return WithBreadcrumb(PluginBreadcrumbKeys::CreateNotifier,
                        [] { return std::unique_ptr<INotifier>(std::make_unique<AndroidNotifier>()); });
}

INotifier& Notifier::Get() {
  auto& slot = Slot();
  if (!slot) slot = CreateNotifier();
  return *slot;
}

void Notifier::InstallForTesting(std::unique_ptr<INotifier> notifier) { Slot() = std::move(notifier); }

NotificationPermissionStatus Notifier::PermissionStatus() { return Get().PermissionStatus(); }

void Notifier::CreateNotificationChannel(const INotificationChannel& channel) {
  INotifier& notifier = Get();
  WithBreadcrumb(PluginBreadcrumbKeys::CreateNotificationChannel, [&] { notifier.CreateNotificationChannel(channel); });
}

void Notifier::DeleteNotificationChannel(const std::string& channelId) {
  INotifier& notifier = Get();
  WithBreadcrumb(PluginBreadcrumbKeys::DeleteNotificationChannel, [&] { notifier.DeleteNotificationChannel(channelId); });
}

void Notifier::RequestPermissions() {
  INotifier& notifier = Get();
  if (notifier.PermissionStatus() != NotificationPermissionStatus::NotDetermined) return;
  WithBreadcrumb(PluginBreadcrumbKeys::RequestPermissions, [&] { notifier.RequestPermissions(); });
}

bool Notifier::TryScheduleNotification(const INotificationData& notification, int32_t badgeCount) {
  INotifier& notifier = Get();
  if (notifier.PermissionStatus() != NotificationPermissionStatus::Allowed || notification.Seconds() < 1) return false;
  return WithBreadcrumb(PluginBreadcrumbKeys::ScheduleNotification,
                        [&] { return notifier.ScheduleNotification(notification, badgeCount); });
}

void Notifier::CancelAllNotifications() {
  INotifier& notifier = Get();
  if (notifier.PermissionStatus() != NotificationPermissionStatus::Allowed) return;
  WithBreadcrumb(PluginBreadcrumbKeys::CancelAllNotifications, [&] { notifier.CancelAllNotifications(); });
}

}  // namespace fernwake::device::notifications
