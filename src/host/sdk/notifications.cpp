/*
 * Keeps the device's notification state behind one mutex and serves it from two sides: Register
 * offers the scheduler's static methods to Java calls by name, while the C++ functions script,
 * read and fire the same state. A notification enters the scheduled list through
 * scheduleNotification and leaves it by cancelAllNotifications or by FireDue, which moves it to
 * the shown list. The prompt and the presenter are copied under the lock and called after its
 * release.
 */
#include "host/sdk/notifications.h"

#include <algorithm>
#include <mutex>

#include "host/core/log.h"
#include "host/native/device_time.h"
#include "host/native/java.h"

namespace host::sdk {
namespace {

using java::Value;
using Args = std::vector<Value>;

struct State {
  // Recursive, so a thread that already holds it can call another function here that locks it
  // again.
  std::recursive_mutex mutex;
  LocalNotifications::Behaviour script;
  std::map<std::string, NotificationChannelEntry> channels;
  std::vector<ScheduledNotification> scheduled;
  std::vector<ScheduledNotification> shown;
  int permissionRequests = 0;
  int cancelAllCalls = 0;
  LocalNotifications::Prompt prompt;
  LocalNotifications::Presenter presenter;
};

State& Now() {
  static State state;
  return state;
}

// Raises the failure in the shape of a Java exception: `what` begins with the Java class name, and
// the second argument imitates a stack trace line of the scheduler class. It does not return,
// which lets Arg end without a value.
[[noreturn]] void Fail(std::string_view method, std::string_view what) {
  throw java::NativeException(std::string(what), "\tat " + std::string(LocalNotifications::SchedulerClass) + "." +
                                                     std::string(method) + "(LocalNotificationScheduler.java)");
}

// The argument at `i` as the Java method declares it; a wrong kind is the native failure a
// mismatched signature gives.
template <class T>
T Arg(const Args& args, size_t i, std::string_view method) {
  // The kind has to match exactly, with no conversion: an int32_t passed where a bool is declared
  // fails just as a missing argument does.
  if (i < args.size()) {
    if (const T* v = std::get_if<T>(&args[i])) return *v;
  }
  Fail(method, "java.lang.NoSuchMethodError: " + std::string(method) + " (argument " + std::to_string(i) + ")");
}

// A missing argument and one that is not a string both read as no text, so this argument cannot
// make a call fail.
std::optional<std::string> OptionalText(const Args& args, size_t i) {
  if (i < args.size()) {
    if (const auto* v = std::get_if<std::string>(&args[i])) return *v;
  }
  return std::nullopt;
}

}  // namespace

LocalNotifications::Behaviour& LocalNotifications::Script() { return Now().script; }

int32_t LocalNotifications::PermissionStatus() {
  State& s = Now();
  std::lock_guard lock(s.mutex);
  if (s.script.permissionQueryThrows) throw std::runtime_error("the notification permission could not be read");
  return s.script.permission;
}

void LocalNotifications::RequestPermission() {
  State& s = Now();
  Prompt prompt;
  {
    std::lock_guard lock(s.mutex);
    ++s.permissionRequests;
    // Without a prompt the scripted answer takes effect at once, and the status does not pass
    // through RequestPending.
    if (!s.prompt) {
      s.script.permission = s.script.requestAnswer;
      EngineLog::Log("[Notifications] Permission asked: answer " + std::to_string(s.script.requestAnswer));
      return;
    }
    // Set before the prompt is called, because an answer is taken only while the status is
    // RequestPending; a prompt that answers at once would otherwise be ignored.
    s.script.permission = static_cast<int32_t>(NotificationPermission::RequestPending);
    prompt = s.prompt;
  }
  EngineLog::Log("[Notifications] Permission asked: the player is prompted");
  // Outside the lock: the prompt may answer at once, or later from its own dialog.
  prompt([](bool allowed) {
    State& state = Now();
    std::lock_guard lock(state.mutex);
    // Once an answer has settled the status, or a reset has put it back, another answer changes
    // nothing while no new request is pending.
    if (state.script.permission != static_cast<int32_t>(NotificationPermission::RequestPending)) return;
    state.script.permission =
        static_cast<int32_t>(allowed ? NotificationPermission::Allowed : NotificationPermission::Denied);
    EngineLog::Log(std::string("[Notifications] Permission ") + (allowed ? "allowed" : "denied") + " by the player");
  });
}

void LocalNotifications::SetPrompt(Prompt prompt) {
  std::lock_guard lock(Now().mutex);
  Now().prompt = std::move(prompt);
}

void LocalNotifications::SetPresenter(Presenter presenter) {
  std::lock_guard lock(Now().mutex);
  Now().presenter = std::move(presenter);
}

int LocalNotifications::PermissionRequests() {
  std::lock_guard lock(Now().mutex);
  return Now().permissionRequests;
}

std::map<std::string, NotificationChannelEntry> LocalNotifications::Channels() {
  std::lock_guard lock(Now().mutex);
  return Now().channels;
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
  std::lock_guard lock(Now().mutex);
  return Now().scheduled;
}

int LocalNotifications::CancelAllCalls() {
  std::lock_guard lock(Now().mutex);
  return Now().cancelAllCalls;
}

std::vector<ScheduledNotification> LocalNotifications::FireDue() {
  State& s = Now();
  std::vector<ScheduledNotification> due;
  Presenter presenter;
  {
    std::lock_guard lock(s.mutex);
    const int64_t now = DeviceTime::UtcNowTicks();
    std::vector<ScheduledNotification> waiting;
    // A notification due exactly now counts as due. Both lists keep the order of scheduling.
    for (auto& n : s.scheduled) (n.dueTicks <= now ? due : waiting).push_back(std::move(n));
    // Stable, so equal times keep the order of scheduling: due ticks 300, 100, 300 come out as 100
    // and then the two 300s in their old order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueTicks < b.dueTicks; });
    s.scheduled = std::move(waiting);
    for (const auto& n : due) {
      EngineLog::Log("[Notifications] shown " + std::to_string(n.notificationId) + " on " + n.channelId + " (badge " +
                     std::to_string(n.badgeCount) + "): " + n.title + ": " + n.description);
      s.shown.push_back(n);
    }
    // A copy, so replacing the presenter during the loop below does not affect the calls still to
    // come.
    presenter = s.presenter;
  }
  // Outside the lock: the presenter builds scene objects.
  if (presenter)
    for (const auto& n : due) presenter(n);
  return due;
}

std::vector<ScheduledNotification> LocalNotifications::Shown() {
  std::lock_guard lock(Now().mutex);
  return Now().shown;
}

// The method names and the argument positions are the contract with the calling code. Swapping two
// arguments of different kinds makes Arg fail, but two of the same kind would be mixed up
// silently.
void LocalNotifications::Register() {
  java::FakeClass scheduler;
  scheduler.name = SchedulerClass;
  scheduler.staticMethods.emplace_back("createNotificationChannel", [](const Args& args) -> Value {
    // The arguments are read before the script is looked at, so a wrong signature is reported even
    // when a channel failure is scripted.
    const auto id = Arg<std::string>(args, 0, "createNotificationChannel");
    const auto name = Arg<std::string>(args, 1, "createNotificationChannel");
    const auto description = Arg<std::string>(args, 2, "createNotificationChannel");
    State& s = Now();
    std::lock_guard lock(s.mutex);
    if (s.script.channelsThrow) Fail("createNotificationChannel", "java.lang.IllegalStateException: no channel service");
    // Creating an existing id again replaces its name and description.
    s.channels[id] = {name, description};
    EngineLog::Log("[Notifications] Channel " + id + " created");
    return {};
  });
  scheduler.staticMethods.emplace_back("deleteNotificationChannel", [](const Args& args) -> Value {
    const auto id = Arg<std::string>(args, 0, "deleteNotificationChannel");
    State& s = Now();
    std::lock_guard lock(s.mutex);
    if (s.script.channelsThrow) Fail("deleteNotificationChannel", "java.lang.IllegalStateException: no channel service");
    // An unknown id is no error: nothing is erased and the call is logged all the same.
    s.channels.erase(id);
    EngineLog::Log("[Notifications] Channel " + id + " deleted");
    return {};
  });
  scheduler.staticMethods.emplace_back("scheduleNotification", [](const Args& args) -> Value {
    constexpr std::string_view m = "scheduleNotification";
    ScheduledNotification n;
    n.channelId = Arg<std::string>(args, 0, m);
    n.notificationId = Arg<int32_t>(args, 1, m);
    n.seconds = Arg<int32_t>(args, 2, m);
    n.title = Arg<std::string>(args, 3, m);
    n.titleColor = Arg<int32_t>(args, 4, m);
    n.description = Arg<std::string>(args, 5, m);
    n.descriptionColor = Arg<int32_t>(args, 6, m);
    n.sound = Arg<bool>(args, 7, m);
    n.badgeCount = Arg<int32_t>(args, 8, m);
    n.backgroundImageName = OptionalText(args, 9);
    // One second is 10,000,000 ticks, so 90 seconds add 900,000,000. Widened to 64 bits before
    // multiplying, since a 32-bit product would overflow from 215 seconds on. Zero or negative
    // seconds are due at the next FireDue, if the clock is not set back.
    n.dueTicks = DeviceTime::UtcNowTicks() + int64_t{n.seconds} * 10'000'000;
    State& s = Now();
    std::lock_guard lock(s.mutex);
    // The first test keeps the counter from falling below zero, the second uses up one failure.
    // With 2 scripted, two calls throw and store nothing, and the third is scheduled.
    if (s.script.scheduleFailures > 0 && s.script.scheduleFailures-- > 0) Fail(m, "java.lang.SecurityException: exact alarms are not permitted");
    EngineLog::Log("[Notifications] Scheduled " + std::to_string(n.notificationId) + " on " + n.channelId + " in " +
                   std::to_string(n.seconds) + " s (badge " + std::to_string(n.badgeCount) + ")");
    // Moved only after the log line has read the fields. The id is not looked up, so scheduling
    // one id twice gives two entries.
    s.scheduled.push_back(std::move(n));
    return {};
  });
  scheduler.staticMethods.emplace_back("cancelAllNotifications", [](const Args&) -> Value {
    State& s = Now();
    std::lock_guard lock(s.mutex);
    // A scripted failure leaves both the count and the scheduled list as they were.
    if (s.script.cancelThrows) Fail("cancelAllNotifications", "java.lang.IllegalStateException: no alarm service");
    ++s.cancelAllCalls;
    EngineLog::Log("[Notifications] Cancelled " + std::to_string(s.scheduled.size()) + " scheduled");
    // Notifications already shown stay in the shown list.
    s.scheduled.clear();
    return {};
  });
  java::FakeRegistry::Register(std::move(scheduler));
}

// The class registered with the fake registry is left in place; its methods find the cleared state
// through Now().
void LocalNotifications::ResetForTesting() {
  State& s = Now();
  std::lock_guard lock(s.mutex);
  s.script = Behaviour{};
  s.channels.clear();
  s.scheduled.clear();
  s.shown.clear();
  s.permissionRequests = 0;
  s.cancelAllCalls = 0;
  s.prompt = nullptr;
  s.presenter = nullptr;
}

}  // namespace host::sdk
