/*
 * Forwards notification calls to a static Java scheduler class and permission calls to the
 * engine's notification module. Channel, schedule and cancel calls share CallScheduler, which
 * turns a standard exception into a log line and a false result. The notifier keeps no state
 * between calls.
 */
#include "device/notifications/android_notifier.h"

#include <cmath>
#include <exception>
#include <string>

#include "device/notifications/notifier.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"

namespace fernwake::device::notifications {

namespace {

void LogFailure(const std::string& action, const std::exception& e) {
  NotificationsDebug::LogError("[AndroidNotifier] " + action + ":\n" + e.what());
}

// Calls one static method of the scheduler class; the class handle goes with the scope, also when
// the call throws. True when the call returned.
bool CallScheduler(const std::string& action, const char* method, const std::vector<host::java::Value>& args) {
  // The class lookup is inside the try as well, so a missing class is handled like a failing
  // method.
  try {
    host::java::Class scheduler = host::java::Class::ForName(AndroidNotifier::AndroidClassName);
    scheduler.CallStaticValue(method, args);
    return true;
  } catch (const std::exception& e) {
    LogFailure(action, e);
    return false;
  }
}

int32_t Channel(float component) {
  // The negated test is what catches NaN: `component <= 0.0f` is false for NaN and would let it
  // reach the integer cast, which is undefined for it.
  if (!(component > 0.0f)) return 0;  // NaN too
  if (component > 1.0f) component = 1.0f;
  // The cast truncates, so 0.5 gives 127.5 and then 127.
  return static_cast<int32_t>(component * 255.0f);
}

}  // namespace

int32_t AndroidNotifier::ConvertColorToAndroidColor(const std::optional<Color>& color) {
  if (!color) return -1;
  // Built unsigned, because an alpha above 127 shifted by 24 does not fit a signed 32-bit value.
  // Opaque red is 0xFF000000 + 0x00FF0000 = 0xFFFF0000, which is returned as -65536. Opaque white
  // comes out as -1, the same number as an absent colour.
  const uint32_t value = (static_cast<uint32_t>(Channel(color->a)) << 24) + (static_cast<uint32_t>(Channel(color->r)) << 16) +
                         (static_cast<uint32_t>(Channel(color->g)) << 8) + static_cast<uint32_t>(Channel(color->b));
  return static_cast<int32_t>(value);
}

NotificationPermissionStatus AndroidNotifier::PermissionStatus() {
  using host::sdk::NotificationPermission;
  int32_t value = 0;
  try {
    value = host::sdk::LocalNotifications::PermissionStatus();
  } catch (const std::exception& e) {
    LogFailure("Failed to determine PermissionStatus", e);
    return NotificationPermissionStatus::Unknown;
  }
  // There is no default case: a number outside the listed ones falls out of the switch and is
  // logged as Unknown. A pending request counts as not determined because the player has not
  // answered yet.
  switch (static_cast<NotificationPermission>(value)) {
    case NotificationPermission::NotRequested:
    case NotificationPermission::RequestPending: return NotificationPermissionStatus::NotDetermined;
    case NotificationPermission::Allowed: return NotificationPermissionStatus::Allowed;
    case NotificationPermission::Denied:
    case NotificationPermission::DeniedAndDontAskAgain: return NotificationPermissionStatus::Denied;
  }
  NotificationsDebug::LogError("PermissionStatus `" + std::to_string(value) + "` was not recognized");
  return NotificationPermissionStatus::Unknown;
}

void AndroidNotifier::CreateNotificationChannel(const INotificationChannel& channel) {
  const std::string id = channel.ChannelId();
  CallScheduler("Failed to create notification channel '" + id + "'", "createNotificationChannel",
                {id, channel.Name(), channel.Description()});
}

void AndroidNotifier::DeleteNotificationChannel(const std::string& channelId) {
  CallScheduler("Failed to delete notification channel '" + channelId + "'", "deleteNotificationChannel", {channelId});
}

void AndroidNotifier::RequestPermissions() { host::sdk::LocalNotifications::RequestPermission(); }

// True means that the native call did not throw; a value it may hand back is not looked at.
bool AndroidNotifier::ScheduleNotification(const INotificationData& n, int32_t badgeCount) {
  const auto image = n.BackgroundImageName();
  // The order and types of these ten arguments must match the Java method. An absent image is
  // passed as an empty value, so the count stays the same.
  return CallScheduler("Failed to schedule notification '" + std::to_string(n.NotificationId()) + "'",
                       "scheduleNotification",
                       {n.ChannelId(), n.NotificationId(), n.Seconds(), n.Title(),
                        ConvertColorToAndroidColor(n.TitleColor()), n.Description(),
                        ConvertColorToAndroidColor(n.DescriptionColor()), n.Sound(), badgeCount,
                        image ? host::java::Value(*image) : host::java::Value()});
}

void AndroidNotifier::CancelAllNotifications() {
  CallScheduler("Failed to cancel scheduled notifications", "cancelAllNotifications", {});
}

}  // namespace fernwake::device::notifications
