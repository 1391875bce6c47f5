/*
 * Exercises the scheduling of local notifications from provider lists down to a scripted platform,
 * and the conversion of colours for it. Providers hand over lists, the manager merges them, and
 * the tests read the outcome back through LocalNotifications, the captured log and the
 * breadcrumbs. The platform script, the Java registry and the breadcrumbs are reached through
 * static calls, so the fixture resets them before and after a test. A script value has to be set
 * before the call it is meant to influence. Providers are registered by raw pointer and live on
 * the test's stack.
 */
#include "device/notifications/notifications_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "device/notifications/android_notifier.h"
#include "device/notifications/notifier.h"
#include "host/core/log.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::notifications {
namespace {

using host::sdk::LocalNotifications;
using host::sdk::NotificationPermission;

// Title and description follow from the id, so a test picks only what matters for order and
// filtering: delay, id and channel. The default channel is one that Channels() supplies.
std::shared_ptr<INotificationData> At(int32_t seconds, int32_t id, std::string channel = "General") {
  auto n = std::make_shared<SimpleNotificationData>();
  n->id = id;
  n->channelId = std::move(channel);
  n->seconds = seconds;
  n->title = "Fernwake";
  n->description = "text " + std::to_string(id);
  return n;
}

// Returns its list by value, so a test can fill it before or after registration; the manager sees
// whatever it holds at the moment of the call. Null entries are allowed on purpose.
struct ListProvider final : INotificationProvider {
  std::vector<std::shared_ptr<INotificationData>> list;
  std::vector<std::shared_ptr<INotificationData>> GetNotifications() override { return list; }
};

// Replaces the player's switch with a plain field. The field is initialised after the base
// constructor has run, so it can steer only calls made on the finished object, not the channel
// setup during construction.
class TestManager final : public NotificationsManager {
 public:
  explicit TestManager(const std::vector<std::shared_ptr<INotificationChannel>>& channels, bool enabled = true)
      : NotificationsManager(channels), enabled(enabled) {}
  bool NotificationsEnabled() const override { return enabled; }
  bool enabled;
};

// With generalActive false the first channel is still in the list but inactive, which is different
// from leaving it out: the manager gets to see it and must remove it from the platform.
std::vector<std::shared_ptr<INotificationChannel>> Channels(bool generalActive = true) {
  return {std::make_shared<SimpleNotificationChannel>("General", "General", "all kinds", generalActive),
          std::make_shared<SimpleNotificationChannel>("Kiosk", "Kiosk", "quests", true)};
}

class NotificationsTest : public ::testing::Test {
 protected:
  // Starts from an empty registry, no breadcrumbs and no installed notifier, with permission
  // granted. The permission is written after the registry reset so that the reset cannot undo it.
  NotificationsTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    LocalNotifications::Script().permission = static_cast<int32_t>(NotificationPermission::Allowed);
  }
  ~NotificationsTest() override {
    Notifier::InstallForTesting(nullptr);
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }

  // Keeps the order in which the platform lists the notifications, so a comparison checks order,
  // ids and badges in one go.
  static std::vector<std::pair<int32_t, int32_t>> IdsAndBadges() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& n : LocalNotifications::Scheduled()) out.emplace_back(n.notificationId, n.badgeCount);
    return out;
  }
  static std::vector<std::string> BreadcrumbNames() {
    std::vector<std::string> names;
    for (const auto& crumb : persistence::PluginBreadcrumbs::GetBreadcrumbs()) names.push_back(crumb.Name);
    return names;
  }

  // Being a member, the capture is in place before the fixture's constructor body runs and stays
  // until after the destructor body.
  host::LogCapture logs;
};

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(NotificationsTest, ChannelsFollowTheListAndTheLegacyChannelGoes) {
  // An earlier run left the legacy channel, an inactive one and a scheduled notification.
  host::java::Class scheduler = host::java::Class::ForName(AndroidNotifier::AndroidClassName);
  // Goes to the platform class directly, past the manager, because the channels must exist before
  // the manager under test is built.
  scheduler.CallStaticValue("createNotificationChannel", {std::string("LocalNotificationScheduler"), std::string("old"), std::string("")});
  scheduler.CallStaticValue("createNotificationChannel", {std::string("General"), std::string("General"), std::string("")});
  TestManager manager(Channels(false));
  const auto channels = LocalNotifications::Channels();
  EXPECT_FALSE(channels.contains("LocalNotificationScheduler"));
  EXPECT_FALSE(channels.contains("General"));
  ASSERT_TRUE(channels.contains("Kiosk"));
  EXPECT_EQ(channels.at("Kiosk").description, "quests");
  // Only Kiosk remains: the inactive General is dropped from the manager's own list as well as
  // from the platform.
  EXPECT_EQ(manager.NotificationChannels().size(), 1u);
  // Building the manager cancels once, without any scheduling call having been made.
  EXPECT_EQ(LocalNotifications::CancelAllCalls(), 1);

  // An active channel of the legacy id is kept.
  std::vector<std::shared_ptr<INotificationChannel>> legacy{
      std::make_shared<SimpleNotificationChannel>("LocalNotificationScheduler", "old", "", true)};
  TestManager keeps(legacy);
  EXPECT_TRUE(LocalNotifications::Channels().contains("LocalNotificationScheduler"));
  // The fixture emptied the breadcrumbs, so the first entry belongs to the construction of the
  // first manager in this test.
  EXPECT_EQ(BreadcrumbNames().front(), "local_notification_scheduler_create_notifier");
}

TEST_F(NotificationsTest, NotificationsGoOutSortedWithBadgesOverThoseScheduled) {
  TestManager manager(Channels());
  ListProvider first, second, third, nothing;
  first.list = {At(3600, 1)};
  // The delays are out of order across providers, so the result is right only if the merged list
  // is sorted, not each provider's list by itself.
  second.list = {At(60, 2), nullptr, At(0, 3), At(-5, 4)};  // null, now and past are skipped
  third.list = {At(600, 5, "Events"), At(600, 6, "Kiosk"), At(60, 7)};
  manager.RegisterNotificationProvider(&first);
  // A provider with an empty list sits in the middle to show that it neither ends the collection
  // nor takes a badge.
  manager.RegisterNotificationProvider(&nothing);
  manager.RegisterNotificationProvider(&second);
  manager.RegisterNotificationProvider(&third);
  // Sorted by delay the candidates are 2 and 7 at 60 s, 5 and 6 at 600 s and 1 at 3600 s. Number 5
  // falls out for its channel, so 6 follows 7 with badge 3 and 1 gets badge 4.
  manager.TryScheduleNotifications();
  // Equal seconds keep the providers' order; the unknown channel and the skipped ones take no badge.
  EXPECT_EQ(IdsAndBadges(), (Pairs{{2, 1}, {7, 2}, {6, 3}, {1, 4}}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "[LocalNotifications] [NotificationsManager] Failed to schedule notification, as there is "
                            "no registered INotificationChannel with id: Events"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Log, "[Notifications] Scheduled 2 on General in 60 s (badge 1)"));

  // Scheduling again cancels the earlier ones first.
  manager.TryScheduleNotifications();
  // Without the cancelling step the second run would leave eight entries instead of four.
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 4u);
}

TEST_F(NotificationsTest, APlatformFailureKeepsItsBadgeForTheNext) {
  TestManager manager(Channels());
  ListProvider provider;
  provider.list = {At(10, 1), At(20, 2), At(30, 3)};
  manager.RegisterNotificationProvider(&provider);
  // Only the first scheduling call fails, which is notification 1 as it has the shortest delay.
  // Its badge 1 then goes to notification 2, and notification 3 gets 2, so the badges shown stay
  // without a gap.
  LocalNotifications::Script().scheduleFailures = 1;
  manager.TryScheduleNotifications();
  EXPECT_EQ(IdsAndBadges(), (Pairs{{2, 1}, {3, 2}}));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error,
                            "[LocalNotifications] [AndroidNotifier] Failed to schedule notification '1':\n"
                            "java.lang.SecurityException"));
  // The failed call returned, so its breadcrumb is completed.
  const auto crumbs = persistence::PluginBreadcrumbs::GetBreadcrumbs();
  // The index below counts back from an unsigned size and would wrap around with fewer than three
  // entries, so the test stops here in that case.
  ASSERT_GE(crumbs.size(), 3u);
  // Three scheduling attempts leave the last three breadcrumbs, so the third from the end is the
  // failed one.
  const auto& failed = crumbs[crumbs.size() - 3];
  EXPECT_EQ(failed.Name, "local_notification_scheduler_schedule_notifcation");
  EXPECT_NE(failed.CompleteTimeSinceStartup, persistence::PluginBreadcrumb::UnsetTimeSinceStartup);
  // The path through the exception must release its Java handles just as the successful path does.
  EXPECT_EQ(host::java::FakeRegistry::OpenHandles(), 0);
}

// Each row is run against one notification already on the platform. If scheduling is allowed it is
// replaced by the provider's; otherwise it has to survive untouched. A permission request goes out
// only for the two states in which the player has not decided yet.
TEST_F(NotificationsTest, PermissionGatesEveryCall) {
  struct Case {
    const char* name;
    int32_t permission;
    bool enabled;
    bool scheduled;
    bool requested;  // a permission request reaches the platform
  };
  const Case cases[] = {
      {"allowed", static_cast<int32_t>(NotificationPermission::Allowed), true, true, false},
      {"disabled by the player", static_cast<int32_t>(NotificationPermission::Allowed), false, false, false},
      {"denied", static_cast<int32_t>(NotificationPermission::Denied), true, false, false},
      {"denied for good", static_cast<int32_t>(NotificationPermission::DeniedAndDontAskAgain), true, false, false},
      {"not asked yet", static_cast<int32_t>(NotificationPermission::NotRequested), true, false, true},
      {"prompt showing", static_cast<int32_t>(NotificationPermission::RequestPending), true, false, true},
      {"unknown answer", 42, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row scheduled and its count of permission requests. The log is not
    // cleared, since the message about value 42 is looked up after the loop.
    host::java::FakeRegistry::ResetForTesting();
    // The manager is built with permission granted in every row, and the row's own value is set
    // afterwards, so the rows differ only in the calls under test.
    LocalNotifications::Script().permission = static_cast<int32_t>(NotificationPermission::Allowed);
    TestManager manager(Channels(), c.enabled);
    // Plants notification 5 with badge 1. It has to come after the manager, whose construction
    // cancels what is scheduled.
    host::java::Class::ForName(AndroidNotifier::AndroidClassName)
        .CallStaticValue("scheduleNotification", {std::string("General"), int32_t{5}, int32_t{9}, std::string("t"), int32_t{-1},
                                                  std::string("d"), int32_t{-1}, false, int32_t{1}, host::java::Value()});
    LocalNotifications::Script().permission = c.permission;
    // The scripted answer is a refusal, so a request made by a row does not turn into a grant.
    LocalNotifications::Script().requestAnswer = static_cast<int32_t>(NotificationPermission::Denied);
    ListProvider provider;
    provider.list = {At(30, 1)};
    manager.RegisterNotificationProvider(&provider);
    manager.TryScheduleNotifications();
    // Without permission or with notifications off nothing is cancelled either.
    EXPECT_EQ(IdsAndBadges(), (c.scheduled ? Pairs{{1, 1}} : Pairs{{5, 1}}));
    manager.RequestPermissions();
    EXPECT_EQ(LocalNotifications::PermissionRequests(), c.requested ? 1 : 0);
  }
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[LocalNotifications] PermissionStatus `42` was not recognized"));

  // The loop's managers are gone by now; the query goes through the static Notifier. A throwing
  // platform query has to end as Unknown with a log entry, not as an exception in the caller.
  LocalNotifications::Script().permissionQueryThrows = true;
  EXPECT_EQ(Notifier::PermissionStatus(), NotificationPermissionStatus::Unknown);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[AndroidNotifier] Failed to determine PermissionStatus:\n"));
}

TEST_F(NotificationsTest, ProvidersRegisterOnce) {
  TestManager manager(Channels());
  ListProvider provider;
  manager.RegisterNotificationProvider(&provider);
  // The same pointer again is a warning, not a second entry; otherwise its notifications would be
  // collected twice.
  manager.RegisterNotificationProvider(&provider);
  EXPECT_EQ(manager.NotificationProviders().size(), 1u);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "[LocalNotifications] [NotificationsManager] INotificationProvider implementation has already been registered"));
  manager.UnregisterNotificationProvider(&provider);
  // Removing an absent provider is tolerated in the same way, with a warning and an unchanged
  // list.
  manager.UnregisterNotificationProvider(&provider);
  EXPECT_TRUE(manager.NotificationProviders().empty());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning,
                            "[LocalNotifications] [NotificationsManager] INotificationProvider implementation was not registered"));
}

TEST(AndroidNotifierTest, ColoursBecomePlatformValues) {
  // Converting NaN to an integer is undefined in C++, so the conversion has to catch it first; the
  // last row expects 0 for such a component.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::optional<Color> color;
    int32_t value;
  };
  // The layout is alpha, red, green, blue from the top byte down, read as a signed number. For the
  // fifth row 0.5 * 255 = 127.5 gives 7F, 63.75 gives 3F and 254.745 gives FE. No colour and
  // opaque white share -1, so the result alone cannot tell them apart.
  const Case cases[] = {
      {std::nullopt, -1},
      {Color{0, 0, 0, 1}, -16777216},              // opaque black
      {Color{1, 1, 1, 1}, -1},                      // opaque white is -1 too
      {Color{1, 0, 0, 0}, 0x00FF0000},
      {Color{0.5f, 0.25f, 0.999f, 1}, static_cast<int32_t>(0xFF7F3FFEu)},  // truncated, not rounded
      {Color{2.0f, -1.0f, 0, 1}, static_cast<int32_t>(0xFFFF0000u)},    // clamped, no spill into alpha
      {Color{nan, 0, 1.5f, nan}, 0x000000FF},
  };
  for (const Case& c : cases) EXPECT_EQ(AndroidNotifier::ConvertColorToAndroidColor(c.color), c.value);
}

}  // namespace
}  // namespace fernwake::device::notifications
