#pragma once
// The phone's local notifications as this host stands them in: the maker's native scheduler class
// (channels, scheduled notifications with their badges, cancel all) registered with the fake Java
// registry, and the engine's mobile-notifications module for the permission to post. Each call logs
// "[Notifications]" (a schedule with its id, channel, seconds and badge) and the state is kept for
// tests and play scripts, which script the permission, the answer to a permission request and
// failures. A notification whose time comes while the app is away is shown when the app returns
// ("[Notifications] shown …"), before the game can cancel it; FireDue shows what is due at once.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::sdk {

// The module's answers; a test may script any other value, as a newer module might give.
enum class NotificationPermission : int32_t {
  NotRequested = 0,
  RequestPending = 1,
  Allowed = 2,
  Denied = 3,
  DeniedAndDontAskAgain = 4,
};

struct ScheduledNotification {
  std::string channelId;
  int32_t notificationId = 0;
  int32_t seconds = 0;
  std::string title;
  int32_t titleColor = -1;
  std::string description;
  int32_t descriptionColor = -1;
  bool sound = false;
  int32_t badgeCount = 0;
  std::optional<std::string> backgroundImageName;
  // The device clock's ticks at which it shows.
  int64_t dueTicks = 0;
};

struct NotificationChannelEntry {
  std::string name;
  std::string description;
};

class LocalNotifications {
 public:
  LocalNotifications() = delete;

  static constexpr std::string_view SchedulerClass = "net.brevanta.localnotificationscheduler.LocalNotificationScheduler";

  struct Behaviour {
    int32_t permission = static_cast<int32_t>(NotificationPermission::NotRequested);
    // What the permission becomes once a request was made (the player's answer to the prompt).
    int32_t requestAnswer = static_cast<int32_t>(NotificationPermission::Allowed);
    bool permissionQueryThrows = false;
    // Native failures of the scheduler's calls (a java.lang exception).
    // How many of the next schedules fail.
    int scheduleFailures = 0;
    bool channelsThrow = false;
    bool cancelThrows = false;
  };
  static Behaviour& Script();

  // The module's status; throws std::runtime_error when scripted to fail.
  static int32_t PermissionStatus();
  // Starts the prompt: the status becomes the scripted answer, or, while a prompt is set, stays
  // RequestPending until the prompt answers (allowed or denied).
  static void RequestPermission();
  // The desktop window asks the player in a small dialog of its own; empty goes back to the scripted
  // answer.
  using Prompt = std::function<void(std::function<void(bool allowed)> answer)>;
  static void SetPrompt(Prompt prompt);
  // The desktop window shows each notification that FireDue shows, as a phone's banner would; empty
  // shows nothing but the log line.
  using Presenter = std::function<void(const ScheduledNotification&)>;
  static void SetPresenter(Presenter presenter);
  static int PermissionRequests();

  // The device's state.
  static std::map<std::string, NotificationChannelEntry> Channels();
  // Scheduled and not yet cancelled, in the order they were scheduled.
  static std::vector<ScheduledNotification> Scheduled();
  static int CancelAllCalls();
  // Shows every scheduled notification whose time has come on the device clock, in time order, and
  // answers them; they are no longer scheduled.
  static std::vector<ScheduledNotification> FireDue();
  // Every notification shown so far.
  static std::vector<ScheduledNotification> Shown();

  // Registered by the fake registry with the device's defaults.
  static void Register();
  // Clears the state, the script, the prompt and the presenter.
  static void ResetForTesting();
};

}  // namespace host::sdk
