#pragma once
// The game's notification manager over the package's scheduler. It owns the fixed table of the
// game's channels, each with the player's switch stored under "NotificationChannels"/<Identifier>/
// "IsEnabled" (default on; entries of channels it does not know are kept as stored), schedules all
// providers' notifications when the app goes to the background or quits and cancels them when it
// comes back. The island's providers (island, expansions, entrance, breeding, visitor quests, card
// packs, event organizers) register through the island's port; each of their notifications becomes
// a NotificationData, its key formatted with the texts of its argument keys.
//
// The channel list is process-wide: building a manager replaces it, and AllNotificationChannels
// and CanScheduleNotifications read the newest one.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/native/native_bindings.h"
#include "device/notifications/notification_types.h"
#include "device/notifications/notifications_manager.h"
#include "foundation/text/localized_string.h"
#include "island/ports/notifications.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {
class Settings;
}

namespace fernwake::device::notifications {

using island::NotificationChannelId;
using island::NotificationId;

// Channels of earlier versions of the app.
enum class RemovedNotificationChannelId : int32_t { LocalNotificationScheduler = 0 };

// The name of the value ("General", "ZooEntrance", …): the channel id on the device and the key of
// the channel's save data. Empty for a value outside the table.
std::string_view ChannelIdentifier(NotificationChannelId channelId);

// The one notification type every provider returns: titled with the game's name, black texts, no
// background image.
class NotificationData final : public INotificationData {
 public:
  static constexpr const char* GameTitle = "Fernwake";

  NotificationData(island::NotificationId notificationId, NotificationChannelId channelId, int32_t seconds,
                   const foundation::LocalizedString& description, bool sound);
  // With the id an event names.
  NotificationData(int32_t notificationId, NotificationChannelId channelId, int32_t seconds,
                   const foundation::LocalizedString& description, bool sound);

  int32_t NotificationId() const override { return _notificationId; }
  std::string ChannelId() const override { return _channelId; }
  int32_t Seconds() const override { return _seconds; }
  std::string Title() const override { return GameTitle; }
  std::optional<Color> TitleColor() const override { return Color{0, 0, 0, 1}; }
  std::string Description() const override { return _description; }
  std::optional<Color> DescriptionColor() const override { return Color{0, 0, 0, 1}; }
  bool Sound() const override { return _sound; }
  std::optional<std::string> BackgroundImageName() const override { return std::nullopt; }
  std::string ToString() const;

 private:
  int32_t _notificationId;
  std::string _channelId;
  int32_t _seconds;
  std::string _description;
  bool _sound;
};

// One row of the channel table.
struct NotificationChannelSettings {
  NotificationChannelId ChannelId;
  foundation::LocalizedString Name;
  foundation::LocalizedString Action;
  foundation::LocalizedString Description;
  bool ShowInSettings = false;
  std::string Identifier() const { return std::string(ChannelIdentifier(ChannelId)); }
};

// A channel as the device and the settings popup see it.
class NotificationChannel final : public INotificationChannel, public app::INotificationChannel {
 public:
  static constexpr const char* IsEnabledKey = "IsEnabled";

  // Reads the switch from the channel's own node; a value of the wrong kind reads as on (logged).
  NotificationChannel(const notifications::NotificationChannelSettings& settings,
                      const persistence::StorageDictionary& storage);
  // A channel of an earlier version: neither active nor enabled, so the device deletes it.
  explicit NotificationChannel(RemovedNotificationChannelId removed);

  // The device's side.
  std::string ChannelId() const override { return _channelId; }
  std::string Name() const override { return _name; }
  std::string Description() const override { return _description; }
  bool IsActive() const override { return _isActive; }
  // The settings popup's side.
  const app::NotificationChannelSettings& Settings() const override { return _popupSettings; }
  bool IsEnabled() const override { return _isEnabled; }
  void ToggleEnabled() override { _isEnabled = !_isEnabled; }

  const notifications::NotificationChannelSettings& NotificationChannelSettings() const { return _settings; }
  // A new node holding only "IsEnabled".
  persistence::StorageDictionary Serialize() const;
  std::string ToString() const;

 private:
  notifications::NotificationChannelSettings _settings;
  app::NotificationChannelSettings _popupSettings;
  std::string _channelId;
  std::string _name;
  std::string _description;
  bool _isActive = true;
  bool _isEnabled = true;
};

class LocalNotificationManager final : public NotificationsManager, public island::ILocalNotificationManager {
 public:
  static constexpr const char* NotificationChannelsKey = "NotificationChannels";

  // The channels are built from the storage and created on the device (the legacy channel deleted,
  // old notifications cancelled) before anything else.
  LocalNotificationManager(persistence::StorageDictionary storage, const app::Settings& settings);
  ~LocalNotificationManager() override;

  // The table, in order.
  static const std::vector<NotificationChannelSettings>& NotificationChannelsSettings();
  // Rebuilds the process-wide channel list from the storage and answers it.
  static std::vector<std::shared_ptr<INotificationChannel>> CreateNotificationChannels(
      const persistence::StorageDictionary& storage);
  static const std::vector<std::shared_ptr<NotificationChannel>>& AllNotificationChannels();
  // Forgets the process-wide channel list.
  static void ResetForTesting();

  bool NotificationsEnabled() const override;
  // True when the newest channel list holds the channel and it is switched on.
  bool CanScheduleNotifications(NotificationChannelId channelId) const override;

  using NotificationsManager::RegisterNotificationProvider;
  using NotificationsManager::UnregisterNotificationProvider;
  // The island's providers, asked in registration order among all others.
  void RegisterNotificationProvider(island::INotificationProvider* provider) override;
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override;

  void RequestNotificationPermissions() { RequestPermissions(); }
  // Paused: schedules; resumed: cancels.
  void ApplicationPaused(bool paused);
  void ApplicationQuit();
  // Every channel's switch under its identifier in "NotificationChannels".
  persistence::StorageDictionary Serialize() const;

 private:
  class IslandProvider;

  persistence::StorageDictionary _storage;
  const app::Settings& _settings;
  // This manager's channels (the process-wide list may be a newer manager's).
  std::vector<std::shared_ptr<NotificationChannel>> _channels;
  std::vector<std::unique_ptr<IslandProvider>> _islandProviders;
};

}  // namespace fernwake::device::notifications
