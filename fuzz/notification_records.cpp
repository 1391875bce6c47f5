// Reads arbitrary bytes as a game root and builds the notification manager, the daily first-open
// tracker and the come-back rewards on its "LocalNotificationManager", "DailyFirstAppOpenTracker"
// and "ComeBackNotificationStorage" nodes, on a trusted clock that stands still; their saves are
// written and read again. Nothing may crash, the second build reads without an error and its save
// equals the first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/settings/settings.h"
#include "app/tutorial/dialog_intermediary.h"
#include "device/notifications/come_back_notifications_manager.h"
#include "device/notifications/daily_first_app_open_tracker.h"
#include "device/notifications/local_notification_manager.h"
#include "device_environment.h"
#include "economy/stats/game_stats.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace notifications = fernwake::device::notifications;

namespace {

constexpr const char* ManagerKey = "LocalNotificationManager";
constexpr const char* TrackerKey = "DailyFirstAppOpenTracker";
constexpr const char* ComeBackKey = "ComeBackNotificationStorage";

struct World {
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(
                                 fernwake::testing::MinimalBalanceText() +
                                 "comeBackNotification.d1.type = comebackNotificationReward\n"
                                 "comeBackNotification.d1.days = 1\ncomeBackNotification.d1.enabled = true\n"
                                 "comeBackNotification.d1.currencyReward = [Cash,10]\n"),
                             "fuzz"};
  app::Settings settings{StorageDictionary{}};
  app::DialogIntermediary dialogs;
  economy::GameStats stats{StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
};

// A child of the root, or a fresh node when it holds something else.
StorageDictionary Node(StorageDictionary& root, const char* key) {
  try {
    return root.GetStorageDict(key);
  } catch (const fernwake::persistence::StorageError&) {
  }
  StorageDictionary fresh;
  root.Set(key, fresh);
  return fresh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static World world;
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, [](const SaveValue::MapPtr& bytesRoot) {
    StorageDictionary root(bytesRoot);
    app::PopupManager popups(world.dialogs);
    notifications::LocalNotificationManager manager(Node(root, ManagerKey), world.settings);
    notifications::DailyFirstAppOpenTracker tracker(Node(root, TrackerKey),
                                                    world.properties.DailyFirstAppOpenTrackerProperties());
    notifications::ComeBackNotificationsManager comeBack(
        manager, Node(root, ComeBackKey), world.properties.ComeBackNotificationProperties(), world.properties,
        world.properties.FeatureFlagProperties(), world.stats, popups, tracker, [] {});
    // A pause books what is ahead.
    comeBack.GetNotifications();
    StorageDictionary out;
    out.Set(ManagerKey, manager.Serialize());
    out.Set(TrackerKey, tracker.Serialize());
    out.Set(ComeBackKey, comeBack.Serialize());
    notifications::LocalNotificationManager::ResetForTesting();
    return SaveGameSerialization::ToBytes(*out.InternalDictionary());
  });
}
