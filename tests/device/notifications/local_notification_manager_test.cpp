/*
 * Follows LocalNotificationManager from its channel table to the notifications that reach the
 * LocalNotifications fake. A pause or a quit asks the registered island providers for their
 * notifications, formats the texts and schedules them, and a resume cancels them. Channels are
 * reached through a static list and not through a manager instance, so a switch flipped there
 * changes what the manager answers and serializes. Tests that make a manager therefore depend on
 * the static resets done by the fixture.
 */
#include "device/notifications/local_notification_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/settings/settings.h"
#include "device/notifications/notifier.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/native/java.h"
#include "host/sdk/notifications.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::device::notifications {
namespace {

using host::sdk::LocalNotifications;
using host::sdk::NotificationPermission;
using persistence::StorageDictionary;

// Returns a copy of list at each call, so the manager can ask again at a later pause or quit and
// get the same notifications.
struct IslandList final : island::INotificationProvider {
  std::vector<island::NotificationData> list;
  std::vector<island::NotificationData> GetNotifications() override { return list; }
};

// The seconds are 64 bits wide, which lets a test ask for more than the device's 32-bit count can
// hold. The arguments are localization keys, not finished text.
island::NotificationData IslandNotification(int32_t id, NotificationChannelId channel, int64_t seconds,
                                            std::string key, std::vector<std::string> args = {}) {
  island::NotificationData data;
  data.Id = id;
  data.Channel = channel;
  data.Seconds = seconds;
  data.DescriptionKey = std::move(key);
  data.DescriptionArgumentKeys = std::move(args);
  return data;
}

// The channel list is static, so it is reset on both sides of a test. Otherwise a channel toggled
// off in one test would still be off in the next.
class LocalNotificationManagerTest : public ::testing::Test {
 protected:
  LocalNotificationManagerTest() {
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    LocalNotificationManager::ResetForTesting();
    // With the permission granted, a test that finds nothing scheduled cannot owe that to a
    // refusal by the device.
    LocalNotifications::Script().permission = static_cast<int32_t>(NotificationPermission::Allowed);
  }
  ~LocalNotificationManagerTest() override {
    LocalNotificationManager::ResetForTesting();
    Notifier::InstallForTesting(nullptr);
    host::java::FakeRegistry::ResetForTesting();
    persistence::PluginBreadcrumbs::ResetForTesting();
  }

  // The empty default stands for a fresh save. The manager is built on the fixture's settings, so
  // a change made to them later still has an effect on it.
  std::unique_ptr<LocalNotificationManager> Make(StorageDictionary storage = {}) {
    return std::make_unique<LocalNotificationManager>(std::move(storage), settings);
  }
  // Gives null for an id without a channel. Callers dereference the result at once, so they must
  // pass an id from the table.
  std::shared_ptr<NotificationChannel> Channel(std::string_view id) const {
    for (const auto& channel : LocalNotificationManager::AllNotificationChannels())
      if (channel->ChannelId() == id) return channel;
    return nullptr;
  }

  host::LogCapture logs;
  app::Settings settings{StorageDictionary{}};
};

// Channel i is compared with row i, so the rows must keep the order of the static list, and a new
// channel needs its row in the same place. The sizes are asserted first so that the loop cannot
// pair a row with a missing channel. Names and actions are localization keys and need not resemble
// the id: AnimalArrival is named by dinosaur_arrival.
TEST_F(LocalNotificationManagerTest, TheTableCreatesEveryChannelAndListsFiveInTheSettings) {
  auto manager = Make();
  struct Row {
    const char* id;
    const char* name;
    const char* action;
    bool shown;
  };
  const Row rows[] = {
      {"General", "general", "", false},
      {"ZooEntrance", "park_entrance", "full_register", true},
      {"DailyBonus", "daily_bonus", "ready_to_collect", false},
      {"BreedingCenter", "breeding-center", "ready_to_reveal", true},
      {"AnimalArrival", "dinosaur_arrival", "transport_ready", true},
      {"Expansion", "shop_expansions", "ready_to_unlock", true},
      {"FreeRewards", "free_rewards", "ready_to_collect", true},
      {"Kiosk", "kiosk", "available_guide_requests", false},
      {"Events", "events", "events_starting_soon", false},
  };
  const auto& channels = LocalNotificationManager::AllNotificationChannels();
  ASSERT_EQ(channels.size(), std::size(rows));
  const auto device = LocalNotifications::Channels();
  for (size_t i = 0; i < std::size(rows); ++i) {
    const NotificationChannel& channel = *channels[i];
    EXPECT_EQ(channel.ChannelId(), rows[i].id);
    EXPECT_TRUE(channel.IsActive());
    EXPECT_TRUE(channel.IsEnabled()) << "a fresh save has every channel on";
    EXPECT_EQ(channel.Settings().ShowInSettings, rows[i].shown) << rows[i].id;
    EXPECT_EQ(channel.Settings().Name->Translate(), foundation::Localization::Key(rows[i].name)->Translate());
    // General has no action, and its empty string skips the check.
    if (*rows[i].action) {
      EXPECT_EQ(channel.Settings().Action->Translate(), foundation::Localization::Key(rows[i].action)->Translate());
    }
    // Asserted, not just expected, because the call to at below throws for a missing id.
    ASSERT_TRUE(device.contains(rows[i].id)) << rows[i].id;
    EXPECT_EQ(device.at(rows[i].id).name, channel.Name());
  }
  // Nothing of an older version survives on the device.
  EXPECT_FALSE(device.contains("LocalNotificationScheduler"));
}

TEST_F(LocalNotificationManagerTest, SwitchesSurviveASaveAndUnknownChannelsAreKept) {
  StorageDictionary storage;
  // No channel in the table has this id, so its switch can come back out only if the manager
  // carries the stored node along.
  StorageDictionary stranger;
  stranger.Set("IsEnabled", false);
  StorageDictionary channels;
  channels.Set("OldChannel", stranger);
  storage.Set(LocalNotificationManager::NotificationChannelsKey, channels);
  {
    auto manager = Make(storage);
    // The stored node says nothing of Kiosk, so it begins on and one toggle turns it off. The new
    // save is taken before this manager is destroyed, and the second manager reads it.
    Channel("Kiosk")->ToggleEnabled();
    EXPECT_FALSE(manager->CanScheduleNotifications(NotificationChannelId::Kiosk));
    storage = manager->Serialize();
  }
  auto manager = Make(storage);
  EXPECT_FALSE(Channel("Kiosk")->IsEnabled());
  EXPECT_FALSE(manager->CanScheduleNotifications(NotificationChannelId::Kiosk));
  EXPECT_TRUE(manager->CanScheduleNotifications(NotificationChannelId::Expansion));
  // A value that names no channel is answered with false instead of failing.
  EXPECT_FALSE(manager->CanScheduleNotifications(static_cast<NotificationChannelId>(42)));
  StorageDictionary written =
      manager->Serialize().GetStorageDict(LocalNotificationManager::NotificationChannelsKey);
  ASSERT_TRUE(written.Contains("OldChannel"));
  // The fallback is true, so reading false proves that the stored switch itself was kept.
  EXPECT_FALSE(written.GetStorageDict("OldChannel").Get<bool>("IsEnabled", true));
}

// The damage sits at two depths: Kiosk has a node whose switch is text, and Events has text in
// place of the whole node. Both fall back to on, so a damaged entry does not silence a channel.
TEST_F(LocalNotificationManagerTest, AWronglyStoredSwitchReadsAsOnWithALog) {
  StorageDictionary entry;
  entry.Set("IsEnabled", std::string("no"));
  StorageDictionary channels;
  channels.Set("Kiosk", entry);
  channels.Set("Events", std::string("off"));
  StorageDictionary storage;
  storage.Set(LocalNotificationManager::NotificationChannelsKey, channels);
  auto manager = Make(storage);
  EXPECT_TRUE(Channel("Kiosk")->IsEnabled());
  EXPECT_TRUE(Channel("Events")->IsEnabled());
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "LocalNotificationManager"));
}

TEST_F(LocalNotificationManagerTest, IslandNotificationsBecomeTheGamesWithTheirTextsFormatted) {
  auto manager = Make();
  IslandList park;
  // Listed out of order on purpose of the check below, which expects the shortest delay first: 60,
  // then 600, then the huge one. Two to the power of 40 is 1,099,511,627,776, far above the 32-bit
  // maximum of 2,147,483,647, and plain narrowing would leave 0, an immediate notification.
  park.list = {IslandNotification(4, NotificationChannelId::FreeRewards, 600, "notification_free_pack"),
               IslandNotification(3, NotificationChannelId::ZooEntrance, 60, "zoo_entrance_notification", {"park_entrance"}),
               IslandNotification(9, NotificationChannelId::Events, int64_t{1} << 40, "event_starts")};
  manager->RegisterNotificationProvider(&park);
  manager->ApplicationPaused(true);

  const auto scheduled = LocalNotifications::Scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  EXPECT_EQ(scheduled[0].channelId, "ZooEntrance");
  // The argument is itself a key and has to be translated before it goes into the text, or the
  // player would read park_entrance.
  EXPECT_EQ(scheduled[0].description,
            foundation::Localization::Format(foundation::Localization::Key("zoo_entrance_notification"),
                                             {foundation::Localization::Key("park_entrance")})
                ->Translate());
  EXPECT_EQ(scheduled[1].channelId, "FreeRewards");
  EXPECT_EQ(scheduled[1].notificationId, 4);
  // Seconds beyond the device's range are held at its largest.
  EXPECT_EQ(scheduled[2].seconds, std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < scheduled.size(); ++i) {
    EXPECT_EQ(scheduled[i].title, "Fernwake");
    EXPECT_EQ(scheduled[i].titleColor, -16777216);
    EXPECT_EQ(scheduled[i].descriptionColor, -16777216);
    EXPECT_FALSE(scheduled[i].backgroundImageName.has_value());
    // Badge counts follow the order of delivery, 1, 2, 3, so each one equals the number of
    // notifications that have come due by then.
    EXPECT_EQ(scheduled[i].badgeCount, static_cast<int32_t>(i + 1));
  }

  // Resuming cancels; quitting schedules again; an unregistered provider is asked no more.
  manager->ApplicationPaused(false);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
  manager->ApplicationQuit();
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 3u);
  manager->UnregisterNotificationProvider(&park);
  // The quit left three notifications scheduled. None of them may remain after this pause, which
  // has no provider left to ask.
  manager->ApplicationPaused(true);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

// The second registration is noticed and ignored, so the single notification is not scheduled
// twice. Removing a provider that was never registered only warns.
TEST_F(LocalNotificationManagerTest, RegisteringAnIslandProviderTwiceWarnsAndAsksItOnce) {
  auto manager = Make();
  IslandList park;
  park.list = {IslandNotification(5, NotificationChannelId::AnimalArrival, 30, "animal_arrival")};
  manager->RegisterNotificationProvider(&park);
  manager->RegisterNotificationProvider(&park);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "already been registered"));
  manager->ApplicationPaused(true);
  EXPECT_EQ(LocalNotifications::Scheduled().size(), 1u);
  IslandList stranger;
  manager->UnregisterNotificationProvider(&stranger);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "was not registered"));
}

// Permission and channel are both on, so the player's setting alone keeps the list empty. It is
// switched off after the manager was built, which shows that the value is not fixed at
// construction.
TEST_F(LocalNotificationManagerTest, NothingIsScheduledWhenThePlayerTurnedNotificationsOff) {
  auto manager = Make();
  IslandList park;
  park.list = {IslandNotification(5, NotificationChannelId::AnimalArrival, 30, "animal_arrival")};
  manager->RegisterNotificationProvider(&park);
  settings.ToggleNotifications(false);
  manager->ApplicationPaused(true);
  EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

// Needs no fixture, since the data is built without a manager. The enum values come out in the
// device's form: the channel as its text id and ComeBack as 1.
TEST(NotificationDataTest, CarriesTheChannelNameAndTheGameTitle) {
  const NotificationData data(NotificationId::ComeBack, NotificationChannelId::FreeRewards, 42,
                              foundation::Localization::Literal("Come back"), false);
  EXPECT_EQ(data.ChannelId(), "FreeRewards");
  EXPECT_EQ(data.NotificationId(), 1);
  EXPECT_EQ(data.Title(), "Fernwake");
  EXPECT_EQ(data.Description(), "Come back");
  EXPECT_NE(data.ToString().find("ChannelId: FreeRewards"), std::string::npos);
}

}  // namespace
}  // namespace fernwake::device::notifications
