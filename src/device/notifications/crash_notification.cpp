/*
 * Builds the crash notice as plain data, with black texts and no sound, and hands it to the
 * notifier; the description is translated again on each call, so no text is kept between calls.
 */
#include "device/notifications/crash_notification.h"

#include "device/notifications/notifier.h"
#include "foundation/text/localization.h"

namespace fernwake::device::notifications {

SimpleNotificationData DeviceCrashNotification::Notification() {
  SimpleNotificationData n;
  n.id = CrashNotificationId;
  n.channelId = ChannelId;
  n.seconds = Seconds;
  n.title = Title;
  n.titleColor = Color{0, 0, 0, 1};
  n.description = foundation::Localization::TranslateInternal(TextKey);
  n.descriptionColor = Color{0, 0, 0, 1};
  n.sound = false;
  return n;
}

void DeviceCrashNotification::ScheduleCrashNotification() { Notifier::TryScheduleNotification(Notification(), 0); }

}  // namespace fernwake::device::notifications
