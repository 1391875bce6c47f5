#pragma once
// The local notification that tells the player the game crashed, which the device integration
// schedules (id Crash on the General channel, 3 seconds after the crash, the text of
// "notification.crashed", no sound, badge 0). Until it is installed no notification is scheduled,
// as on a device without local notifications.

namespace fernwake::analytics {

class ICrashNotification {
 public:
  virtual ~ICrashNotification() = default;
  // May throw; the caller ignores a failure.
  virtual void ScheduleCrashNotification() = 0;
};

class CrashNotification {
 public:
  CrashNotification() = delete;
  static void Schedule();
  // Returns the previous one; nullptr: none.
  static ICrashNotification* Install(ICrashNotification* notification);
};

// What the error reporter holds while it lives: the ANR report listener, which the device
// integration makes. Released when the reporter goes.
class IAnrReportListener {
 public:
  virtual ~IAnrReportListener() = default;
  virtual void Release() = 0;
};

}  // namespace fernwake::analytics
